#include "InterruptWatch.h"

#include <chrono>
#include <csignal>

namespace tavrin {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void noteInterrupt(int) {
    g_interrupted = 1;
    std::signal(SIGINT, SIG_DFL); // the next Ctrl+C ends the process
}

// A signal handler may only set a flag; the event loop looks at it this often.
constexpr std::chrono::milliseconds kPollInterval{50};

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt)
    : m_onInterrupt(std::move(onInterrupt)) {
    g_interrupted = 0;
    std::signal(SIGINT, noteInterrupt);
    m_poll = Scheduler::instance().periodic(kPollInterval, [this] {
        if (g_interrupted != 0 && !m_interrupted) {
            m_interrupted = true;
            m_onInterrupt();
        }
    });
}

InterruptWatch::~InterruptWatch() {
    Scheduler::instance().cancel(m_poll);
    std::signal(SIGINT, SIG_DFL);
}

} // namespace tavrin
