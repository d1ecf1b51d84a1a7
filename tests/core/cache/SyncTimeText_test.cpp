/*
 * Checks the text formatLocalDateTime gives for one local time plus offsets below a second: three
 * fraction digits when no microseconds remain past the millisecond, six otherwise.
 */
#include "core/cache/SyncTimeText.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(SyncTimeText, MillisecondsAlwaysMicrosecondsOnlyWhenNotZero) {
    using namespace std::chrono;
    const QDateTime local(QDate(2026, 12, 14), QTime(15, 57, 35, 0));
    // Taking the epoch value from a local time keeps the expected text the same in whatever zone
    // the test runs.
    const auto base = system_clock::time_point(milliseconds(local.toMSecsSinceEpoch()));
    struct Case {
        microseconds offset;
        const char* expected;
    };
    const Case cases[] = {
        {microseconds(0), "2026-12-14T15:57:35.000"},
        {microseconds(123000), "2026-12-14T15:57:35.123"},
        {microseconds(123456), "2026-12-14T15:57:35.123456"},
        {microseconds(1), "2026-12-14T15:57:35.000001"},
        {microseconds(999999), "2026-12-14T15:57:35.999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatLocalDateTime(base + c.offset), c.expected);
    }
}

} // namespace
} // namespace tavrin
