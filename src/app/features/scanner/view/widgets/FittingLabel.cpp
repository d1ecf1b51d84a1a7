/*
 * Draws one line of text in the largest pixel size that fits the label's width, down to a set
 * share of the font's own size. Painting and shownPixelSize() share the search in fontFor(), while
 * minimumSizeHint() asks layouts for the width the smallest size needs. The font must be sized in
 * pixels, as pixelSize() is -1 for one set in points.
 */
#include "app/features/scanner/view/widgets/FittingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace tavrin {

FittingLabel::FittingLabel(const QString& text, qreal minScale, QWidget* parent)
    : QLabel(text, parent)
    , m_minScale(minScale) {}

QSize FittingLabel::minimumSizeHint() const {
    QFont smallest = font();
    smallest.setPixelSize(qMax(1, qFloor(font().pixelSize() * m_minScale)));
    const QMargins m = contentsMargins();
    return {qCeil(QFontMetricsF(smallest).horizontalAdvance(text())) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

int FittingLabel::shownPixelSize() const {
    return fontFor(contentsRect().width()).pixelSize();
}

// Full size 40 and scale 0.5 try 40 down to 21, then return 20 unmeasured, so text in a narrower
// label can still overrun.
QFont FittingLabel::fontFor(int width) const {
    QFont f = font();
    const int full = f.pixelSize();
    const int least = qMax(1, qFloor(full * m_minScale));
    for (int size = full; size > least; --size) {
        f.setPixelSize(size);
        if (QFontMetricsF(f).horizontalAdvance(text()) <= width) {
            return f;
        }
    }
    f.setPixelSize(least);
    return f;
}

void FittingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(fontFor(contentsRect().width()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace tavrin
