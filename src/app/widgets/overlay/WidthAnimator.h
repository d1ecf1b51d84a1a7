#pragma once

#include "core/state/Scheduler.h"

#include <QEasingCurve>
#include <functional>

namespace tavrin {

// Moves a width to a new target over a short time with an ease-in-out curve, on the scheduler's clock
// (so tests step it with the manual clock). A new target starts from wherever the width is now.
class WidthAnimator final {
public:
    explicit WidthAnimator(std::function<void(int)> apply);
    ~WidthAnimator();
    WidthAnimator(const WidthAnimator&) = delete;
    WidthAnimator& operator=(const WidthAnimator&) = delete;

    // Jumps to a width without animating (the first layout).
    void jumpTo(int width);
    void animateTo(int width);
    int current() const { return m_current; }
    int target() const { return m_to; }
    bool isRunning() const { return m_timer != 0; }

    static constexpr std::chrono::milliseconds kDuration{250};
    static constexpr std::chrono::milliseconds kFrame{16};

private:
    void tick();
    void stop();

    std::function<void(int)> m_apply;
    QEasingCurve m_curve{QEasingCurve::InOutCubic};
    int m_from = 0;
    int m_to = 0;
    int m_current = 0;
    qint64 m_startMs = 0;
    Scheduler::TimerId m_timer = 0;
};

} // namespace tavrin
