#pragma once

#include <QWidget>

namespace tavrin {

// The bar under a narrow kiosk screen: the camera dialog and the manual entry dialog in its two modes.
class ScannerBottomBar final : public QWidget {
    Q_OBJECT
public:
    explicit ScannerBottomBar(QWidget* parent = nullptr);

signals:
    void cameraTapped();
    void numericEntryTapped();
    void letterEntryTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
