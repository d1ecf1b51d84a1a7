/*
 * Paints a rounded bar from one optional fraction: with a value the bar is filled up to it,
 * without one a periodic timer moves a segment along. setProgress and the show and hide events
 * decide whether the timer runs, and paintEvent only reads the state they leave.
 */
#include "app/features/settings/view/SyncProgressBar.h"

#include <QPainter>
#include <QPainterPath>
#include <chrono>
#include <cmath>

namespace tavrin {

namespace {
constexpr std::chrono::milliseconds kFrame{33};
constexpr qreal kSweepStep = 0.025;  // of the width per frame: about 1.3 s per sweep
constexpr qreal kSegmentWidth = 0.3; // of the width
} // namespace

SyncProgressBar::SyncProgressBar(QColor color, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(Scheduler::instance())
    , m_color(std::move(color)) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

SyncProgressBar::~SyncProgressBar() {
    // The timer callback captures this, so it must be cancelled before the object goes.
    stopSweep();
}

void SyncProgressBar::setProgress(double progress) {
    // NaN needs its own test: comparisons with it are false, so it would pass the second test and
    // be stored as the fraction.
    if (std::isnan(progress) || progress <= 0) {
        m_fraction.reset();
        // A hidden bar starts no timer here; showEvent starts it later because the fraction is
        // empty.
        if (isVisible()) {
            startSweep();
        }
    } else {
        m_fraction = std::min(progress, 1.0);
        stopSweep();
    }
    update();
}

void SyncProgressBar::showEvent(QShowEvent*) {
    if (!m_fraction) {
        startSweep();
    }
}

void SyncProgressBar::hideEvent(QHideEvent*) {
    stopSweep();
}

void SyncProgressBar::startSweep() {
    if (!m_timer) {
        m_timer = m_scheduler.periodic(kFrame, [this] {
            m_sweep += kSweepStep;
            if (m_sweep > 1) {
                // Starting again at -0.3 puts the segment, 0.3 wide, just outside the left edge,
                // so it slides in instead of popping up.
                m_sweep = -kSegmentWidth;
            }
            update();
        });
    }
}

void SyncProgressBar::stopSweep() {
    if (m_timer) {
        m_scheduler.cancel(*m_timer);
        m_timer.reset();
    }
}

void SyncProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    QPainterPath clip;
    clip.addRoundedRect(track, radius, radius);
    p.setClipPath(clip);
    QColor trackColor = m_color;
    trackColor.setAlphaF(0.15);
    p.fillRect(track, trackColor);
    const qreal width = track.width();
    const QRectF filled = m_fraction ? QRectF(0, 0, width * *m_fraction, track.height())
                                     : QRectF(width * m_sweep, 0, width * kSegmentWidth, track.height());
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(filled, radius, radius);
}

} // namespace tavrin
