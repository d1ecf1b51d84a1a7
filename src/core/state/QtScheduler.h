/*
 * Declares the QTimer-backed scheduler, whose one-shot and periodic requests both go through
 * start() and share one id sequence.
 */
#pragma once

#include "core/state/Scheduler.h"

#include <QElapsedTimer>
#include <map>
#include <memory>

class QTimer;

namespace tavrin {

// Scheduler on the Qt event loop of the calling thread.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;

    TimerId singleShot(std::chrono::milliseconds delay, Callback callback) override;
    TimerId periodic(std::chrono::milliseconds interval, Callback callback) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;
    qint64 nowMs() const override;

private:
    TimerId start(std::chrono::milliseconds delay, Callback callback, bool repeat);

    // Owns the pending timers; an id missing here counts as finished, cancelled or unknown.
    std::map<TimerId, std::unique_ptr<QTimer>> m_timers;
    // Incremented before use, so the first id is 1.
    TimerId m_lastId = 0;
    QElapsedTimer m_clock;
};

} // namespace tavrin
