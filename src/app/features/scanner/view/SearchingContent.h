#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace tavrin {

// The centre of the kiosk screen while a barcode is looked up: a turning circle, "Ürün Sorgulanıyor..." and
// the barcode being searched.
class SearchingContent final : public QWidget {
    Q_OBJECT
public:
    explicit SearchingContent(std::optional<QString> barcode, QWidget* parent = nullptr);

    void setBarcode(const std::optional<QString>& barcode);
    QString barcode() const;

private:
    QLabel* m_barcode = nullptr;
};

} // namespace tavrin
