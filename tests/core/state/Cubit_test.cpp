#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "core/state/Cubit.h"
#include "core/state/Delay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace tavrin {
namespace {

struct Counter {
    int value = 0;
    bool operator==(const Counter&) const = default;
};

class CounterCubit : public Cubit<Counter> {
public:
    CounterCubit()
        : Cubit(Counter{}) {}
    void set(int v) { publish(Counter{v}); }
};

TEST(Cubit, PublishesNewSnapshotsOnceAndStopsAfterClose) {
    CounterCubit cubit;
    std::vector<int> seen;
    const int id = cubit.listen([&](const Counter& c) { seen.push_back(c.value); });

    cubit.set(1);
    cubit.set(1); // identical snapshot: not published again
    cubit.set(2);
    cubit.unlisten(id);
    cubit.set(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(cubit.state().value, 3);

    cubit.close();
    cubit.set(4);
    EXPECT_EQ(cubit.state().value, 3);
    EXPECT_TRUE(cubit.isClosed());
}

TEST(ManualScheduler, FiresDueTimersInOrderAndRepeatsPeriodicOnes) {
    test::ManualScheduler clock;
    std::vector<std::string> fired;
    clock.singleShot(1500ms, [&] { fired.push_back("once@" + std::to_string(clock.nowMs())); });
    const auto tick =
        clock.periodic(1000ms, [&] { fired.push_back("tick@" + std::to_string(clock.nowMs())); });
    const auto cancelled = clock.singleShot(500ms, [&] { fired.push_back("cancelled"); });
    clock.cancel(cancelled);

    clock.advance(2999ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick@1000", "once@1500", "tick@2000"}));
    EXPECT_TRUE(clock.isActive(tick));
    EXPECT_EQ(clock.nowMs(), 2999);
}

TEST(Delay, ResumesOnTheSchedulersClock) {
    test::ManualScheduler clock;
    bool resumed = false;
    auto wait = [](Scheduler& s, bool& flag) -> QCoro::Task<void> {
        co_await delayFor(s, 4000ms);
        flag = true;
    };
    auto task = wait(clock, resumed);
    clock.advance(3999ms);
    EXPECT_FALSE(resumed);
    clock.advance(1ms);
    EXPECT_TRUE(resumed);
    test::awaitTask(std::move(task));
}

} // namespace
} // namespace tavrin
