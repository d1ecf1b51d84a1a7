#include "app/features/scanner/view/widgets/ScanTargetFrame.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/widgets/MaterialIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {
constexpr qreal kRadius = 24;
constexpr qreal kBracketInset = 12;
constexpr qreal kBracketSize = 20;
constexpr qreal kBracketWidth = 3.5;
constexpr int kGlowSteps = 7;
} // namespace

ScanTargetFrame::ScanTargetFrame(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("scanTarget"));
    setFixedSize(kWidth + 2 * kGlow, kHeight + 2 * kGlow);
}

// The frame never changes, so it is drawn once per pixel ratio and then copied: the welcome panel is painted
// on every frame of the fades to and from it.
void ScanTargetFrame::paintEvent(QPaintEvent*) {
    static QPixmap cached;
    const qreal ratio = devicePixelRatioF();
    if (cached.isNull() || cached.devicePixelRatio() != ratio) {
        cached = QPixmap(size() * ratio);
        cached.setDevicePixelRatio(ratio);
        cached.fill(Qt::transparent);
        QPainter painter(&cached);
        paintFrame(painter);
    }
    QPainter(this).drawPixmap(0, 0, cached);
}

void ScanTargetFrame::paintFrame(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(kGlow, kGlow, kWidth, kHeight);

    // Glow: rings fading outwards, together about 8 % of the accent colour at the frame's edge.
    painter.setPen(Qt::NoPen);
    for (int step = kGlowSteps; step >= 1; --step) {
        const qreal grow = kGlow * step / static_cast<qreal>(kGlowSteps);
        painter.setBrush(ScannerStyle::faded(AppTheme::palette().accent, 0.08 / kGlowSteps * 2));
        painter.drawRoundedRect(frame.adjusted(-grow, -grow, grow, grow), kRadius + grow, kRadius + grow);
    }

    QPainterPath shape;
    shape.addRoundedRect(frame, kRadius, kRadius);
    painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(ScannerStyle::faded(AppTheme::palette().accent, 0.35), 2));
    painter.drawPath(shape);

    // Corner brackets: the two outer sides of a 20 x 20 square in each corner.
    QPen bracket(AppTheme::palette().accent, kBracketWidth);
    bracket.setCapStyle(Qt::RoundCap);
    bracket.setJoinStyle(Qt::RoundJoin);
    painter.setPen(bracket);
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = frame.adjusted(kBracketInset, kBracketInset, -kBracketInset, -kBracketInset);
    const qreal s = kBracketSize;
    const QPointF corners[4] = {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()};
    for (const QPointF& corner : corners) {
        const qreal dx = corner.x() == inner.left() ? s : -s;
        const qreal dy = corner.y() == inner.top() ? s : -s;
        const QPointF polyline[3] = {corner + QPointF(0, dy), corner, corner + QPointF(dx, 0)};
        painter.drawPolyline(polyline, 3);
    }

    // The reader icon with a short bar under it, centred together.
    const int iconSize = 90;
    const qreal blockHeight = iconSize + 6 + 3;
    const qreal top = frame.center().y() - blockHeight / 2;
    painter.setFont(MaterialIcon::font(iconSize));
    painter.setPen(ScannerStyle::faded(AppTheme::palette().accent, 0.8));
    painter.drawText(QRectF(frame.center().x() - iconSize / 2.0, top, iconSize, iconSize), Qt::AlignCenter,
                     MaterialIcon::text(scannerIcons::barcodeReader));
    painter.fillRect(QRectF(frame.center().x() - 70, top + iconSize + 6, 140, 3),
                     ScannerStyle::faded(AppTheme::palette().accent, 0.4));
}

} // namespace tavrin
