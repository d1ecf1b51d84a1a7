#include "core/utils/AllocatorTuning.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <barrier>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#endif

namespace tavrin {
namespace {

#if defined(__GLIBC__)

// The allocator's settings belong to the whole process: each case runs in a child of its own.

// Heaps ("<heap nr=") that malloc_info lists: the main arena and one per further arena.
int arenaCount() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) {
        ++count;
    }
    std::free(text);
    return count;
}

// Four threads that allocate while all are alive: without a limit each would get an arena of its own.
int arenasAfterBusyThreads() {
    std::barrier together(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&together] {
            together.arrive_and_wait();
            std::vector<std::string> held(1000, std::string(100, 'x'));
            together.arrive_and_wait();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return arenaCount();
}

// Whether a 1 MiB block has a mapping of its own after a 4 MiB one was freed (glibc otherwise raises its
// threshold to 4 MiB, and the 1 MiB block comes from the heap).
// The blocks pass through a volatile pointer, so the compiler cannot leave out their allocation.
void* volatile g_block = nullptr;

bool midSizeBlockMappedAfterLargeFree() {
    g_block = std::malloc(4 << 20);
    std::memset(g_block, 1, 4 << 20);
    std::free(g_block);
    g_block = std::malloc(1 << 20);
    const bool mapped = mallinfo2().hblks > 0;
    std::free(g_block);
    return mapped;
}

TEST(AllocatorTuningDeathTest, TwoArenasForAnyNumberOfThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            allocator::tuneForLongRun();
            std::_Exit(arenasAfterBusyThreads() <= allocator::kArenaLimit ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AllocatorTuningDeathTest, LargeBlocksKeepTheirOwnMappingAfterALargerOneWasFreed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            allocator::tuneForLongRun();
            std::_Exit(midSizeBlockMappedAfterLargeFree() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

#else

TEST(AllocatorTuning, OnlyGlibcNeedsIt) {
    GTEST_SKIP() << "the settings are glibc's";
}

#endif

} // namespace
} // namespace tavrin
