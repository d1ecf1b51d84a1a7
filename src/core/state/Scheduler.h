#pragma once

// Timers behind an interface so countdowns and gaps can be tested with a manual clock.

#include <QtGlobal>
#include <chrono>
#include <functional>

namespace tavrin {

class Scheduler {
public:
    using TimerId = quint64;
    using Callback = std::function<void()>;

    virtual ~Scheduler() = default;

    virtual TimerId singleShot(std::chrono::milliseconds delay, Callback callback) = 0;
    virtual TimerId periodic(std::chrono::milliseconds interval, Callback callback) = 0;
    // Cancelling an unknown or finished timer is harmless.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;
    // Monotonic milliseconds since an arbitrary start.
    virtual qint64 nowMs() const = 0;

    // The process-wide scheduler over QTimer, unless a test replaced it.
    static Scheduler& instance();
    static void setInstance(Scheduler* scheduler);
};

} // namespace tavrin
