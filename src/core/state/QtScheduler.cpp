/*
 * Implements the scheduler with one QTimer per request, kept in a map under its id. An entry lives
 * as long as its timer is pending: a one-shot leaves the map when it fires, a periodic one when it
 * is cancelled. The process-wide instance is chosen here too, with an override taking precedence.
 */
#include "core/state/QtScheduler.h"

#include <QTimer>

namespace tavrin {

namespace {
Scheduler* g_override = nullptr;
}

Scheduler& Scheduler::instance() {
    if (g_override != nullptr) {
        return *g_override;
    }
    // Built at the first call made without an override; setInstance(nullptr) leads back to it.
    static QtScheduler scheduler;
    return scheduler;
}

void Scheduler::setInstance(Scheduler* scheduler) {
    g_override = scheduler;
}

QtScheduler::QtScheduler() {
    m_clock.start();
}

// Defined here because destroying the map's unique_ptrs needs the complete QTimer type.
QtScheduler::~QtScheduler() = default;

Scheduler::TimerId QtScheduler::singleShot(std::chrono::milliseconds delay, Callback callback) {
    return start(delay, std::move(callback), false);
}

Scheduler::TimerId QtScheduler::periodic(std::chrono::milliseconds interval, Callback callback) {
    return start(interval, std::move(callback), true);
}

Scheduler::TimerId QtScheduler::start(std::chrono::milliseconds delay, Callback callback, bool repeat) {
    const TimerId id = ++m_lastId;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(!repeat);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                     [this, id, repeat, cb = std::move(callback)] {
                         // A one-shot timer is forgotten before its callback runs, so the callback may start
                         // a new one.
                         auto keepAlive = cb;
                         if (!repeat) {
                             auto it = m_timers.find(id);
                             if (it != m_timers.end()) {
                                 // This runs inside the timer's own signal, so the timer may only
                                 // be deleted later, from the event loop.
                                 it->second.release()->deleteLater();
                                 m_timers.erase(it);
                             }
                         }
                         keepAlive();
                     });
    // The timeout comes from the event loop, even for a delay of 0, so the entry below exists
    // before the callback can look for it.
    timer->start(delay);
    m_timers.emplace(id, std::move(timer));
    return id;
}

void QtScheduler::cancel(TimerId id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;
    }
    it->second->stop();
    // A periodic callback may cancel its own timer, which must then outlive the running signal.
    it->second.release()->deleteLater();
    m_timers.erase(it);
}

bool QtScheduler::isActive(TimerId id) const {
    return m_timers.contains(id);
}

qint64 QtScheduler::nowMs() const {
    return m_clock.elapsed();
}

} // namespace tavrin
