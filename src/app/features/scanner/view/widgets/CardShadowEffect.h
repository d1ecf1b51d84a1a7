#pragma once

#include <QGraphicsEffect>
#include <QImage>

class QPainter;

namespace tavrin {

// A soft shadow under a rounded card. A blur of the rendered widget would redo an offscreen render and a blur
// of the whole card on every paint (the product card repaints every second while it counts down); this one
// stretches a small pre-drawn shadow around the card and paints the card itself straight on top.
class CardShadowEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    CardShadowEffect(qreal cornerRadius, qreal opacity, int offsetY, int spread, QObject* parent = nullptr);

    QRectF boundingRectFor(const QRectF& rect) const override;

    // Paints such a shadow around `card` (also for cards drawn inside another widget).
    static void paintAround(QPainter& painter, const QRectF& card, qreal cornerRadius, qreal opacity,
                            int offsetY, int spread);

protected:
    void draw(QPainter* painter) override;

private:
    // The shadow around a card of the smallest size, drawn once per set of values.
    static QImage patchFor(qreal cornerRadius, qreal opacity, int spread);

    qreal m_cornerRadius;
    qreal m_opacity;
    int m_offsetY;
    int m_spread;
};

} // namespace tavrin
