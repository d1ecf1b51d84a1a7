#pragma once

#include <QImage>

class QPainter;
class QRectF;
class QWidget;

namespace tavrin {

// A soft shadow under a rounded card, painted by whatever lies under the card. It stretches a small
// pre-drawn shadow around the card instead of blurring anything, and it is not a graphics effect: an effect
// renders the card off-screen on every paint, and inside another off-screen render (a fade's picture) it
// draws the card in the wrong place.
class CardShadow {
public:
    // Paints such a shadow around `card`.
    static void paintAround(QPainter& painter, const QRectF& card, qreal cornerRadius, qreal opacity,
                            int offsetY, int spread);

    // The price-check cards' shadow: marked on the card, painted by its holder around the card's geometry.
    static void mark(QWidget* card, qreal cornerRadius);
    static void paintUnder(QPainter& painter, const QWidget* card);
    // How far the marked shadow reaches beyond the card.
    static constexpr int kReach = 32;

private:
    // The shadow around a card of the smallest size, drawn once per set of values.
    static QImage patchFor(qreal cornerRadius, qreal opacity, int spread);
};

} // namespace tavrin
