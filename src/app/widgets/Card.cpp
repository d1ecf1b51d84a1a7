/*
 * Paints a rounded, optionally bordered surface and keeps child content clear of the border
 * through its margins.
 */
#include "app/widgets/Card.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

Card::Card(const SurfaceShape& shape, QWidget* parent)
    : QFrame(parent)
    , m_shape(shape) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Margins are whole pixels, so a 1.5 px border reserves 2.
    const int inset = qCeil(m_shape.borderWidth);
    setContentsMargins(inset, inset, inset, inset);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so without this inset the outer half of the border would be
    // cut off at the widget's edge.
    const qreal half = m_shape.borderWidth / 2.0;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(r, m_shape.cornerRadius, m_shape.cornerRadius);
    p.fillPath(path, m_shape.color);
    if (m_shape.borderWidth > 0) {
        p.setPen(QPen(m_shape.borderColor, m_shape.borderWidth));
        p.drawPath(path);
    }
}

} // namespace tavrin
