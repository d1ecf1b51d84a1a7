#include "FileSizeLimit.h"

#include <csignal>

namespace tavrin::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &m_previous) != 0) {
        return;
    }
    // Without this the kernel ends the process with SIGXFSZ instead of failing the write.
    m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    m_signalChanged = m_previousSignal != SIG_ERR;
    const rlimit limited{bytes, m_previous.rlim_max};
    m_active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (m_active) {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
    }
    if (m_signalChanged) {
        std::signal(SIGXFSZ, m_previousSignal);
    }
}

} // namespace tavrin::test
