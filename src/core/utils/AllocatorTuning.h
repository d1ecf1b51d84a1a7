#pragma once

// The C library's allocator, set for a process that runs for weeks. Plain C++, shared with the host's main.
// With glibc every thread that allocates while the others hold their arenas gets an arena of its own (up to
// eight per core), and the memory a synchronization's pool threads free stays in theirs: resident memory rose
// in steps at synchronization ticks. Two arenas and giving free pages back after each run keep it level.
// Elsewhere there is nothing to do.

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavrin::allocator {

inline constexpr int kArenaLimit = 2;

// Before the first thread starts: at most kArenaLimit arenas, unless MALLOC_ARENA_MAX chose a number.
inline void limitArenas() {
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_ARENA_MAX") == nullptr) {
        mallopt(M_ARENA_MAX, kArenaLimit);
    }
#endif
}

// Gives the whole free pages of every arena back to the system (a few milliseconds on the kiosk's heap).
inline void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace tavrin::allocator
