/*
 * Fills the widget and draws its one-pixel edge, and accepts each mouse press because Qt would
 * pass an ignored one to the parent.
 */
#include "app/widgets/keyboard/KeyboardPanel.h"

#include "app/theme/AppTheme.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavrin {

void KeyboardPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), 1), AppTheme::lightTheme().neutralBorder);
}

void KeyboardPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace tavrin
