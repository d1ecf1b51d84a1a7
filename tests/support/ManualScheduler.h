#pragma once

// A scheduler whose clock only moves when the test says so; due timers fire in time order.

#include "core/state/Scheduler.h"

#include <map>

namespace tavrin::test {

class ManualScheduler final : public Scheduler {
public:
    TimerId singleShot(std::chrono::milliseconds delay, Callback callback) override;
    TimerId periodic(std::chrono::milliseconds interval, Callback callback) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;
    qint64 nowMs() const override { return m_now; }

    // Moves the clock forward, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds by);
    int activeCount() const { return static_cast<int>(m_timers.size()); }

private:
    struct Entry {
        qint64 due = 0;
        qint64 interval = 0; // 0 for one-shot
        Callback callback;
    };
    TimerId add(std::chrono::milliseconds delay, Callback callback, bool repeat);

    std::map<TimerId, Entry> m_timers;
    TimerId m_lastId = 0;
    qint64 m_now = 0;
};

// Installs a manual scheduler as Scheduler::instance() for the lifetime of the guard.
class ScopedManualScheduler {
public:
    ScopedManualScheduler() { Scheduler::setInstance(&m_scheduler); }
    ~ScopedManualScheduler() { Scheduler::setInstance(nullptr); }
    ManualScheduler& operator*() { return m_scheduler; }
    ManualScheduler* operator->() { return &m_scheduler; }

private:
    ManualScheduler m_scheduler;
};

} // namespace tavrin::test
