/*
 * Paints the rounded, shadowed or outlined shapes behind keys, cards and text boxes, and fits
 * fractional layout rectangles to whole pixels. Callers turn on antialiasing themselves; pen and
 * brush changes made here are undone before returning.
 */
#include "app/widgets/keys/RaisedSurface.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

void paintShadow(QPainter& painter, const QRectF& rect, qreal radius, const ShadowSpec& shadow) {
    if (shadow.color.alpha() == 0) {
        return;
    }
    // A blur approximated by nested translucent outlines: cheap enough to repaint on every key press.
    const int steps = qMax(1, qRound(shadow.blur));
    const QRectF base = rect.translated(0, shadow.offsetY);
    painter.save();
    painter.setPen(Qt::NoPen);
    // With a blur of 3 the outlines grow by 1.5, 1 and 0.5 on each side, and their overlap makes
    // the shadow denser towards the middle.
    for (int i = steps; i >= 1; --i) {
        const qreal spread = shadow.blur * i / steps;
        QColor c = shadow.color;
        // Three steps give each layer half the shadow's alpha. As steps is at least 1, the factor
        // never exceeds 1; a blur of 0 gives one layer at full alpha.
        c.setAlphaF(shadow.color.alphaF() * 2.0 / (steps + 1));
        painter.setBrush(c);
        const QRectF r = base.adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2);
        painter.drawRoundedRect(r, radius + spread / 2, radius + spread / 2);
    }
    painter.restore();
}

// Rounds the edges, not the size, so gaps stay even: 4 to 94.67 becomes 4 to 95. The -1 is there
// because QRect counts its bottom-right point as inside.
QRect snapToPixels(const QRectF& rect) {
    return QRect(QPoint(qRound(rect.left()), qRound(rect.top())),
                 QPoint(qRound(rect.right()) - 1, qRound(rect.bottom()) - 1));
}

void paintOutlinedSurface(QPainter& painter, const QRectF& rect, qreal radius, const QColor& face,
                          const QColor& outline, qreal outlineWidth) {
    // A stroke is centred on its path, so insetting by half its width keeps the whole outline
    // within rect.
    const qreal half = outlineWidth / 2;
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter.fillPath(path, face);
    // Width 0 must skip the stroke, since Qt draws a zero-width pen as a one-pixel line.
    if (outlineWidth > 0) {
        painter.save();
        painter.setPen(QPen(outline, outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }
}

void paintRaisedSurface(QPainter& painter, const QRectF& rect, qreal radius, const QColor& face,
                        const ShadowSpec& shadow) {
    paintShadow(painter, rect, radius, shadow);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, face);
}

} // namespace tavrin
