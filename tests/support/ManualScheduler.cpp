/*
 * Keeps timers in a map ordered by id and fires them only inside advance(), which moves the clock
 * to each due time in turn and finally to the target. One-shot and periodic timers share add() and
 * differ in the stored interval, where 0 means one-shot.
 */
#include "ManualScheduler.h"

namespace tavrin::test {

Scheduler::TimerId ManualScheduler::singleShot(std::chrono::milliseconds delay, Callback callback) {
    return add(delay, std::move(callback), false);
}

Scheduler::TimerId ManualScheduler::periodic(std::chrono::milliseconds interval, Callback callback) {
    return add(interval, std::move(callback), true);
}

Scheduler::TimerId ManualScheduler::add(std::chrono::milliseconds delay, Callback callback, bool repeat) {
    const TimerId id = ++m_lastId;
    // A periodic interval of 0 becomes 1 ms: stored as 0 it would count as a one-shot.
    m_timers.emplace(
        id, Entry{m_now + delay.count(), repeat ? qMax<qint64>(1, delay.count()) : 0, std::move(callback)});
    return id;
}

void ManualScheduler::cancel(TimerId id) {
    m_timers.erase(id);
}

bool ManualScheduler::isActive(TimerId id) const {
    return m_timers.contains(id);
}

void ManualScheduler::advance(std::chrono::milliseconds by) {
    const qint64 target = m_now + by.count();
    for (;;) {
        // Earliest due timer; ties go to the one started first.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due)) {
                next = it;
            }
        }
        if (next == m_timers.end()) {
            break;
        }
        // Callbacks see their own due time as now: advancing a 10 ms periodic timer by 25 from 0
        // fires at 10 and 20 and ends at 25.
        m_now = next->second.due;
        // Copied, and the timer rearmed or erased, before the call: the callback may cancel or add
        // timers, and the search then starts afresh.
        Callback callback = next->second.callback;
        if (next->second.interval > 0) {
            next->second.due += next->second.interval;
        } else {
            m_timers.erase(next);
        }
        callback();
    }
    m_now = target;
}

} // namespace tavrin::test
