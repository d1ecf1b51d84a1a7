#pragma once

#include <QWidget>

namespace tavrin {

// The white panel a docked letter keyboard sits on: a thin line along its top, and it keeps every touch for
// itself, so a touch between the keys never reaches the screen below (which might hide the keyboard).
class KeyboardPanel final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tavrin
