/*
 * Draws a push button in two layers: a hand-painted shadow below and the style sheet's face on
 * top. The constructor writes the theme's colours, sizes and margins into the style sheet once,
 * and paintEvent adds the shadow before the normal painting. Both take the free border from
 * shadowMargin, so the shadow lines up with the face only while they share it.
 */
#include "app/widgets/keys/RaisedButton.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/keys/RaisedSurface.h"

#include <QPainter>

namespace tavrin {

namespace {

ShadowSpec shadowOf(const ButtonTheme& b) {
    return ShadowSpec{qreal(b.elevation), 3.0 * b.elevation, QColor(0, 0, 0, 70)};
}

} // namespace

RaisedButton::RaisedButton(const QString& text, QWidget* parent)
    : RaisedButton(text, AppTheme::lightTheme().elevatedButton.background, parent) {}

RaisedButton::RaisedButton(const QString& text, const QColor& face, QWidget* parent)
    : QPushButton(text, parent) {
    const ButtonTheme b = AppTheme::lightTheme().elevatedButton;
    const QMargins m = shadowMargin();
    setCursor(Qt::PointingHandCursor);
    // The arg calls fill the lowest remaining number first, so their order must follow the
    // placeholders. Style sheet margins run top, right, bottom, left, unlike the QMargins
    // constructor, which starts at the left.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                 " padding: %4px %5px; margin: %6px %7px %8px %9px; font-size: %10px;"
                                 " font-weight: %11; }"
                                 "QPushButton:pressed { background: %12; }"
                                 "QPushButton:disabled { background: %13; color: %14; }")
                      .arg(AppTheme::cssColor(face), AppTheme::cssColor(b.foreground))
                      .arg(b.cornerRadius)
                      .arg(b.padding.top())
                      .arg(b.padding.left())
                      .arg(m.top())
                      .arg(m.right())
                      .arg(m.bottom())
                      .arg(m.left())
                      .arg(b.text.pixelSize)
                      .arg(b.text.weight)
                      .arg(AppTheme::cssColor(face.darker(115)), AppTheme::cssColor(b.disabledBackground),
                           AppTheme::cssColor(b.disabledForeground)));
}

// The shadow is shifted down, so the bottom needs the most room. With elevation 1 the margins are
// 2 left and right, 1 on top and 3 below; an offset of 1 and a blur of 3 reach 1.5, 0.5 and 2.5.
QMargins RaisedButton::shadowMargin() {
    const int e = AppTheme::lightTheme().elevatedButton.elevation;
    return {2 * e, e, 2 * e, 3 * e};
}

void RaisedButton::paintEvent(QPaintEvent* event) {
    // A disabled or pressed button lies flat.
    if (isEnabled() && !isDown()) {
        const ButtonTheme b = AppTheme::lightTheme().elevatedButton;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintShadow(p, QRectF(rect().marginsRemoved(shadowMargin())), b.cornerRadius, shadowOf(b));
    }
    // Runs last so that the face covers the middle of the shadow.
    QPushButton::paintEvent(event);
}

} // namespace tavrin
