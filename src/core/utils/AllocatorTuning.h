#pragma once

// The C library's allocator, set for a process that runs for weeks. Plain C++, shared with the host's main.
// glibc keeps what a process frees for later instead of giving it back, in three ways that made the kiosk's
// resident memory rise in steps: every thread that allocates while the others hold their arenas gets an arena
// of its own (up to eight per core) that keeps the synchronization's pool-thread memory; and once a large
// block (a fade's 4 MB picture, a reply body) that had its own mapping is freed, blocks up to that size come
// from the heap instead, where they leave holes, and up to twice that size stays at the heap's top. Elsewhere
// there is nothing to do.

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavrin::allocator {

inline constexpr int kArenaLimit = 2;
inline constexpr int kOwnMappingFromBytes = 128 * 1024;

// Before the first thread starts: at most kArenaLimit arenas, and blocks of kOwnMappingFromBytes and more
// always mapped on their own and given back when freed (a fixed threshold also fixes the heap's trim
// threshold at its default). The standard MALLOC_ARENA_MAX and MALLOC_MMAP_THRESHOLD_ variables still win.
inline void tuneForLongRun() {
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_ARENA_MAX") == nullptr) {
        mallopt(M_ARENA_MAX, kArenaLimit);
    }
    if (std::getenv("MALLOC_MMAP_THRESHOLD_") == nullptr) {
        mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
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
