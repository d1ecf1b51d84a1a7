/*
 * Steps a width towards a target and passes each value to the callback given at construction. A
 * periodic scheduler timer drives tick(), and a non-zero m_timer means a run is in progress.
 */
#include "app/widgets/overlay/WidthAnimator.h"

namespace tavrin {

WidthAnimator::WidthAnimator(std::function<void(int)> apply)
    : m_apply(std::move(apply)) {}

WidthAnimator::~WidthAnimator() {
    // The periodic callback holds a bare pointer to this object, so it must not outlive it.
    stop();
}

void WidthAnimator::stop() {
    if (m_timer != 0) {
        Scheduler::instance().cancel(m_timer);
        m_timer = 0;
    }
}

void WidthAnimator::jumpTo(int width) {
    stop();
    m_from = m_to = m_current = width;
    m_apply(width);
}

void WidthAnimator::animateTo(int width) {
    // Repeating the current target must not restart the clock of a running animation.
    if (width == m_to && (m_timer != 0 || width == m_current)) {
        return;
    }
    stop();
    m_from = m_current;
    m_to = width;
    m_startMs = Scheduler::instance().nowMs();
    m_timer = Scheduler::instance().periodic(kFrame, [this] { tick(); });
}

void WidthAnimator::tick() {
    // Progress follows elapsed time, not the number of ticks, so late frames do not lengthen the
    // run. From 100 to 300, 125 of 250 ms gives 200.
    const qreal progress =
        qBound(0.0, qreal(Scheduler::instance().nowMs() - m_startMs) / qreal(kDuration.count()), 1.0);
    m_current = qRound(m_from + (m_to - m_from) * m_curve.valueForProgress(progress));
    if (progress >= 1.0) {
        m_current = m_to;
        stop();
    }
    m_apply(m_current);
}

} // namespace tavrin
