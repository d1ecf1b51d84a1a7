/*
 * Keeps one fraction and derives both the filled width and the colour from it, so they cannot
 * disagree. There is no timer here: the bar moves only when setCountdown() is called.
 */
#include "app/features/scanner/view/widgets/CountdownBar.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

CountdownBar::CountdownBar(qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double CountdownBar::fractionFor(int remaining, int total) {
    if (total <= 0) {
        return 0.0;
    }
    return qBound(0.0, static_cast<double>(remaining) / total, 1.0);
}

// The comparison is strict: 5 of 20 is exactly 0.25 and already red, 6 of 20 is still accent.
QColor CountdownBar::fillColorFor(double fraction) {
    return fraction > kWarningFraction ? AppTheme::palette().accent : AppTheme::palette().red;
}

void CountdownBar::setCountdown(int remaining, int total) {
    m_fraction = fractionFor(remaining, total);
    update();
}

void CountdownBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card's top edge: a rounded rectangle reaching far below the bar.
    QPainterPath cardTop;
    // With radius 24 the rectangle is 5 + 48 = 53 high, so its lower corners start at 29, well
    // below the bar. At the bar's own height the radius would be limited to 2.5.
    cardTop.addRoundedRect(QRectF(0, 0, width(), height() + 2 * m_cornerRadius), m_cornerRadius,
                           m_cornerRadius);
    painter.setClipPath(cardTop);
    painter.fillRect(rect(), AppTheme::palette().slate50);
    painter.fillRect(QRectF(0, 0, width() * m_fraction, height()), fillColor());
}

} // namespace tavrin
