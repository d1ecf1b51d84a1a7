/*
 * Suspends a coroutine until a scheduler timer fires: the awaiter hands the coroutine's handle to
 * singleShot, whose callback resumes it from inside the timer's call.
 */
#include "core/state/Delay.h"

#include <coroutine>

namespace tavrin {

namespace {

class SchedulerAwaiter {
public:
    SchedulerAwaiter(Scheduler& scheduler, std::chrono::milliseconds delay)
        : m_scheduler(scheduler)
        , m_delay(delay) {}

    // A zero or negative delay continues at once, without suspending or starting a timer.
    bool await_ready() const noexcept { return m_delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle) {
        m_scheduler.singleShot(m_delay, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}

private:
    Scheduler& m_scheduler;
    std::chrono::milliseconds m_delay;
};

} // namespace

QCoro::Task<void> delayFor(Scheduler& scheduler, std::chrono::milliseconds delay) {
    co_await SchedulerAwaiter(scheduler, delay);
}

} // namespace tavrin
