#pragma once

#include <sys/resource.h>

namespace tavrin::test {

// A full disk for this process while it lives: writes past `bytes` of any file fail (EFBIG), as writes do
// when the disk has no room left. Works for every user, root included, on any file system.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = nullptr; // SIG_DFL is a null pointer too
    bool m_signalChanged = false;
    bool m_active = false;
};

} // namespace tavrin::test
