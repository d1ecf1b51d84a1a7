#pragma once

#include "core/state/Scheduler.h"

#include <functional>

namespace tavrin {

// While it exists, Ctrl+C (SIGINT) does not end the process at once: `onInterrupt` runs on the event loop
// shortly after, so a command can stop its work cleanly (release its lock, write nothing more). A second
// Ctrl+C ends the process as usual.
class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool interrupted() const { return m_interrupted; }

private:
    std::function<void()> m_onInterrupt;
    Scheduler::TimerId m_poll;
    bool m_interrupted = false;
};

} // namespace tavrin
