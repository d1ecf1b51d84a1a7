/*
 * Draws a dialog panel's face and describes its shadow, both from the light theme's dialog shape,
 * so the shadow's corners follow the painted ones.
 */
#include "app/widgets/dialogs/DialogSurface.h"

#include "app/theme/AppTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace tavrin {

OverlayDialog::PanelShadow dialogSurfaceShadow() {
    const SurfaceShape shape = AppTheme::lightTheme().dialog;
    // Elevation 6: a wide soft shadow a little below the panel.
    return {shape.cornerRadius,
            ShadowSpec{qreal(shape.elevation) / 2, 2.0 * shape.elevation, QColor(0, 0, 0, 40)}};
}

void paintDialogSurface(QWidget& panel) {
    const SurfaceShape shape = AppTheme::lightTheme().dialog;
    QPainter p(&panel);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A stroke is centred on its path, so the path moves in by half the border; otherwise its
    // outer half would be clipped at the widget's edge.
    const qreal inset = shape.borderWidth / 2;
    path.addRoundedRect(QRectF(panel.rect()).adjusted(inset, inset, -inset, -inset), shape.cornerRadius,
                        shape.cornerRadius);
    p.fillPath(path, shape.color);
    p.setPen(QPen(shape.borderColor, shape.borderWidth));
    p.drawPath(path);
}

} // namespace tavrin
