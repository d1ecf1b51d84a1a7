#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tavrin {

// Paints a rounded surface with a soft shadow under it, the look of a raised button or card.
// `elevation` is the shadow's downward offset; the shadow fans out by `blur` around the shape.
struct ShadowSpec {
    qreal offsetY = 1;
    qreal blur = 2;
    QColor color = QColor(0, 0, 0, 60);
};

void paintShadow(QPainter& painter, const QRectF& rect, qreal radius, const ShadowSpec& shadow);
// A layout rectangle on whole pixels, rounding its edges rather than its size so neighbours keep their gaps.
QRect snapToPixels(const QRectF& rect);

// A rounded surface with an outline drawn inside its rectangle.
void paintOutlinedSurface(QPainter& painter, const QRectF& rect, qreal radius, const QColor& face,
                          const QColor& outline, qreal outlineWidth);

void paintRaisedSurface(QPainter& painter, const QRectF& rect, qreal radius, const QColor& face,
                        const ShadowSpec& shadow);

} // namespace tavrin
