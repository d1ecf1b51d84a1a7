/*
 * Paints shadows by stretching a small cached image in eight pieces around a card. mark() stores
 * the corner radius as a property on the card; paintUnder() reads it back and calls paintAround(),
 * which gets its image from patchFor(). The painter given to paintUnder() has to use the
 * coordinates of the card's parent, because geometry() is expressed in them.
 */
#include "app/features/scanner/view/widgets/CardShadow.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>
#include <map>
#include <tuple>

namespace tavrin {

namespace {
constexpr char kRadiusProperty[] = "cardShadowRadius";
constexpr qreal kOpacity = 0.07;
// Offset and spread add up to the 32 of kReach, reached below the card; above it the shadow
// extends only 24 - 8 = 16. Changing either one means changing kReach.
constexpr int kOffsetY = 8;
constexpr int kSpread = 24;
} // namespace

void CardShadow::mark(QWidget* card, qreal cornerRadius) {
    card->setProperty(kRadiusProperty, cornerRadius);
}

// An unmarked card has no valid property and gets no shadow, nor does a hidden one.
void CardShadow::paintUnder(QPainter& painter, const QWidget* card) {
    const QVariant radius = card->property(kRadiusProperty);
    if (radius.isValid() && card->isVisibleTo(card->parentWidget())) {
        paintAround(painter, card->geometry(), radius.toReal(), kOpacity, kOffsetY, kSpread);
    }
}

QImage CardShadow::patchFor(qreal cornerRadius, qreal opacity, int spread) {
    static std::map<std::tuple<qreal, qreal, int>, QImage> patches;
    // The lookup inserts a null image for new values, which marks a patch still to be drawn.
    // Entries stay for the life of the process.
    QImage& patch = patches[{cornerRadius, opacity, spread}];
    if (!patch.isNull()) {
        return patch;
    }
    // Radius 20 and spread 24 give corners of 44 and a patch of 89 x 89: two corners and the one
    // middle pixel that is stretched.
    const int corner = spread + qCeil(cornerRadius);
    patch = QImage(2 * corner + 1, 2 * corner + 1, QImage::Format_ARGB32_Premultiplied);
    patch.fill(Qt::transparent);
    QPainter painter(&patch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Nested rounded rectangles, each a little darker towards the card: a blur-like falloff without a blur.
    const QRectF card(spread, spread, patch.width() - 2.0 * spread, patch.height() - 2.0 * spread);
    // The layer weights fall linearly outwards and add up to about `opacity` at the card's edge;
    // the factor 2 makes up for their average being near one half.
    const qreal layerOpacity = 2.0 * opacity / spread;
    for (int step = spread; step >= 1; --step) {
        QColor shade(Qt::black);
        shade.setAlphaF(static_cast<float>(layerOpacity * (1.0 - static_cast<qreal>(step - 1) / spread)));
        painter.setBrush(shade);
        painter.drawRoundedRect(card.adjusted(-step, -step, step, step), cornerRadius + step,
                                cornerRadius + step);
    }
    return patch;
}

void CardShadow::paintAround(QPainter& painter, const QRectF& card, qreal cornerRadius, qreal opacity,
                             int offsetY, int spread) {
    const QImage patch = patchFor(cornerRadius, opacity, spread);
    const QRectF area = card.translated(0, offsetY).adjusted(-spread, -spread, spread, spread);
    // Must equal `corner` in patchFor(), or the slices miss the stretchable pixel. The card should
    // be at least twice the rounded-up radius in each direction, else the middle slices get a
    // negative size.
    const qreal c = spread + qCeil(cornerRadius);
    // Columns and rows of the patch: corner, one stretched pixel, corner. The middle lies under the card.
    const qreal xs[] = {area.left(), area.left() + c, area.right() - c, area.right()};
    const qreal ys[] = {area.top(), area.top() + c, area.bottom() - c, area.bottom()};
    const qreal ss[] = {0, c, c + 1, 2 * c + 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The skipped middle stays hidden by the card only while offsetY is no larger than the
            // rounded-up radius.
            if (row == 1 && column == 1) {
                continue;
            }
            painter.drawImage(QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])),
                              patch,
                              QRectF(QPointF(ss[column], ss[row]), QPointF(ss[column + 1], ss[row + 1])));
        }
    }
}

} // namespace tavrin
