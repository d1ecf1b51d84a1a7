/*
 * Paints a round icon button from its Look. The icon is stored as the button's text and painted
 * from there, while colours and sizes are read from the Look at each paint.
 */
#include "app/widgets/keys/IconButton.h"

#include "app/widgets/MaterialIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

IconButton::IconButton(Look look, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(look) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(m_look.diameter, m_look.diameter);
    setText(MaterialIcon::text(m_look.icon));
}

// Size and text are derived from the Look, so both must be set again with it; changing m_look
// alone would keep the old icon.
void IconButton::setLook(Look look) {
    m_look = look;
    setFixedSize(m_look.diameter, m_look.diameter);
    setText(MaterialIcon::text(m_look.icon));
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A button that cannot be touched fades, as Material's disabled content does.
    p.setOpacity(isEnabled() ? 1.0 : 0.38);
    if (m_look.circle.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? m_look.circle.darker(115) : m_look.circle);
        // The half-pixel inset keeps the smoothed edge of the circle inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 24));
        p.drawEllipse(QRectF(rect()));
    }
    if (m_look.outline > 0) {
        QPainterPath glyph;
        glyph.addText(QPointF(), MaterialIcon::font(m_look.iconSize), text());
        // addText places the glyph by its baseline, so its bounds are moved to the middle: in a
        // 40-pixel button, bounds centred at (12, -9) shift by (8, 29).
        glyph.translate(QRectF(rect()).center() - glyph.boundingRect().center());
        p.strokePath(glyph, QPen(m_look.iconColor, m_look.outline));
        return;
    }
    p.setPen(m_look.iconColor);
    p.setFont(MaterialIcon::font(m_look.iconSize));
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tavrin
