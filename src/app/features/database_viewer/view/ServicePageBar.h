#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tavrin {

class IconButton;

// The white bar at the top of a service page: a back arrow, an optional icon, the title, and icon buttons
// at the right that the page adds.
class ServicePageBar final : public QWidget {
    Q_OBJECT
public:
    // `icon` 0 shows no icon before the title.
    ServicePageBar(QString title, char16_t icon, QWidget* parent = nullptr);

    // Adds an icon button at the right end (after the ones added before).
    IconButton* addAction(char16_t icon, QString toolTip, QString objectName);

    static constexpr int kHeight = 68;

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row = nullptr;
};

} // namespace tavrin
