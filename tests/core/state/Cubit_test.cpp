/*
 * Checks how a state holder delivers snapshots to its listeners, and how the test scheduler drives
 * timers and coroutine delays. Listeners are called synchronously inside each publish, so the
 * tests compare plain vectors right after it. Subscriptions can end by id, by the death of their
 * owner or by closing the holder. The timer tests move a manual clock, so nothing waits for real
 * time.
 */
#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "core/state/Cubit.h"
#include "core/state/Delay.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace tavrin {
namespace {

// Compared by value, so two separately built snapshots with the same number count as a repeat.
struct Counter {
    int value = 0;
    bool operator==(const Counter&) const = default;
};

class CounterCubit : public Cubit<Counter> {
public:
    CounterCubit()
        : Cubit(Counter{}) {}
    // A holder of plain values that drops repeats.
    explicit CounterCubit(SkipRepeatedSnapshots skip)
        : Cubit(Counter{}, skip) {}
    // Makes publishing callable from the tests.
    void set(int v) { publish(Counter{v}); }
};

TEST(Cubit, DeliversEverySnapshotInOrderUntilUnlistenedOrClosed) {
    CounterCubit cubit;
    std::vector<int> seen;
    const int id = cubit.listen([&](const Counter& c) { seen.push_back(c.value); });

    cubit.set(1);
    cubit.set(1); // equal to the previous one: still an event for the readers
    cubit.set(2);
    cubit.unlisten(id);
    // With no listener left the state still moves on to 3; only after close is a publish ignored,
    // so the 4 below never arrives.
    cubit.set(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(cubit.state().value, 3);

    cubit.close();
    cubit.set(4);
    EXPECT_EQ(cubit.state().value, 3);
    EXPECT_TRUE(cubit.isClosed());
}

TEST(Cubit, AHolderThatSkipsRepeatsDropsOnlyUnchangedSnapshots) {
    CounterCubit cubit(kSkipRepeatedSnapshots);
    std::vector<int> seen;
    cubit.listen([&](const Counter& c) { seen.push_back(c.value); });
    cubit.set(0); // the first publish is delivered even when it equals the initial snapshot
    cubit.set(0);
    cubit.set(5);
    cubit.set(5);
    // Delivered although 0 was seen before: a snapshot is compared with the one just before it,
    // here 5, not with earlier ones.
    cubit.set(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 0}));
}

TEST(Cubit, AnOwnedSubscriptionEndsWithItsOwner) {
    CounterCubit cubit;
    std::vector<std::string> seen;
    auto* screen = new QWidget;
    auto* dialog = new QObject;
    cubit.listen(screen, [&seen](const Counter& c) { seen.push_back("s" + std::to_string(c.value)); });
    const int dialogId =
        cubit.listen(dialog, [&seen](const Counter& c) { seen.push_back("d" + std::to_string(c.value)); });

    cubit.set(1);
    // From here the screen's callback must not run again, so the next publish adds d2 but no s2.
    delete screen;
    cubit.set(2);
    cubit.unlisten(dialogId); // ended early: the owner's later destruction has nothing left to end
    delete dialog;
    cubit.set(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"s1", "d1", "d2"}));
}

TEST(Cubit, AScreenReplacedDuringAPublishHearsNothingMore) {
    CounterCubit cubit;
    std::vector<std::string> seen;
    // The gate subscribed first and swaps the screen synchronously when it hears 1.
    QObject gate;
    std::unique_ptr<QWidget> screen = std::make_unique<QWidget>();
    cubit.listen(&gate, [&](const Counter& c) {
        seen.push_back("gate" + std::to_string(c.value));
        if (c.value == 1) {
            // Destroys the second listener's owner while the publish of 1 is still going through
            // the listeners. The screen must already miss that same snapshot, so gate1 is followed
            // by gate2 with no screen1 between.
            screen.reset();
        }
    });
    cubit.listen(screen.get(),
                 [&seen](const Counter& c) { seen.push_back("screen" + std::to_string(c.value)); });

    cubit.set(0);
    cubit.set(1);
    cubit.set(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"gate0", "screen0", "gate1", "gate2"}));
}

TEST(ManualScheduler, FiresDueTimersInOrderAndRepeatsPeriodicOnes) {
    test::ManualScheduler clock;
    std::vector<std::string> fired;
    clock.singleShot(1500ms, [&] { fired.push_back("once@" + std::to_string(clock.nowMs())); });
    const auto tick =
        clock.periodic(1000ms, [&] { fired.push_back("tick@" + std::to_string(clock.nowMs())); });
    const auto cancelled = clock.singleShot(500ms, [&] { fired.push_back("cancelled"); });
    clock.cancel(cancelled);

    // One millisecond short of the third tick at 3000. Each callback sees the clock at its own due
    // time, 1000, 1500 and 2000, not at the end of the advance.
    clock.advance(2999ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick@1000", "once@1500", "tick@2000"}));
    EXPECT_TRUE(clock.isActive(tick));
    EXPECT_EQ(clock.nowMs(), 2999);
}

TEST(Delay, ResumesOnTheSchedulersClock) {
    test::ManualScheduler clock;
    bool resumed = false;
    // The scheduler and flag are passed as parameters rather than captured, because a coroutine's
    // frame keeps its parameters but not the lambda's captures.
    auto wait = [](Scheduler& s, bool& flag) -> QCoro::Task<void> {
        co_await delayFor(s, 4000ms);
        flag = true;
    };
    // Runs up to the delay at once, so the 4000 ms count from clock time 0.
    auto task = wait(clock, resumed);
    clock.advance(3999ms);
    EXPECT_FALSE(resumed);
    clock.advance(1ms);
    EXPECT_TRUE(resumed);
    test::awaitTask(std::move(task));
}

} // namespace
} // namespace tavrin
