/*
 * Checks that a window is brought to its final state, size and place before it is shown, using
 * fakes that record the calls they receive. start() alone shows nothing; the work follows when the
 * fake window reports that it is ready. Two displays of different sizes stand side by side, so a
 * wrong choice of display shows up in the numbers. Without options the window is centred under the
 * pointer, and with the kiosk option it covers the primary display.
 */
#include "FakeComponents.h"
#include "app/main/WindowPreparer.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using engine::DisplayInfo;

// The displays meet at x = 1920. Each work area is 40 pixels shorter than its display, so a result
// tells which rectangle was used: on the left one the centred y is (1040 - 800) / 2 = 120, where
// the full height would give 140.
QList<DisplayInfo> twoDisplays() {
    return {
        DisplayInfo{"left", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true},
        DisplayInfo{"right", QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1400), false},
    };
}

// The window's flags before preparation. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct StartState {
    const char* name;
    bool fullScreen;
    bool maximized;
    bool minimized;
};

// GoogleTest finds this overload by its argument type and prints the name in failures instead of
// the raw bytes.
void PrintTo(const StartState& s, std::ostream* os) {
    *os << s.name;
}

class WindowPreparation : public ::testing::TestWithParam<StartState> {};

TEST_P(WindowPreparation, EndsAsNormalKioskWindowCentredUnderThePointer) {
    const StartState start = GetParam();
    test::FakeWindowManagement window;
    window.fullScreen = start.fullScreen;
    window.maximized = start.maximized;
    window.minimized = start.minimized;
    window.windowSize = QSize(2560, 1400); // whatever the platform left behind
    test::FakeScreenInformation screens;
    screens.screens = twoDisplays();
    screens.cursor = QPoint(3000, 700); // on the right display

    WindowPreparer preparer(window, &screens);
    preparer.start();
    EXPECT_FALSE(window.visible) << "nothing happens before the window is ready";
    window.becomeReady();

    EXPECT_FALSE(window.fullScreen);
    EXPECT_FALSE(window.maximized);
    EXPECT_FALSE(window.minimized);
    EXPECT_EQ(window.windowSize, QSize(1280, 800));
    // x = 1920 + 640 = 2560 and y = 300, within the right display's work area.
    EXPECT_EQ(window.windowPosition, QPoint(1920 + (2560 - 1280) / 2, (1400 - 800) / 2));
    EXPECT_EQ(window.background, QColor(0, 0, 0, 0));
    EXPECT_FALSE(window.skipTaskbar);
    EXPECT_EQ(window.title, "Vexa Daror Oro Kiosk");
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.focused);
    // Shown and focused only after everything else, in that order.
    ASSERT_GE(window.calls.size(), 2);
    // Read from the end of the record, so the steps before showing may change their order without
    // failing here.
    EXPECT_EQ(window.calls.mid(window.calls.size() - 2), (QStringList{"show", "focus"}));
}

// The last row sets all three flags at once, so leaving one state must not keep the others from
// being cleared.
INSTANTIATE_TEST_SUITE_P(FromEveryPlatformState, WindowPreparation,
                         ::testing::Values(StartState{"maximised", false, true, false},
                                           StartState{"minimised", false, false, true},
                                           StartState{"fullScreen", true, false, false},
                                           StartState{"everything", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPreparerKiosk, CoversThePrimaryDisplayWithoutFrameWhereverThePointerIs) {
    test::FakeWindowManagement window;
    window.maximized = true;
    test::FakeScreenInformation screens;
    screens.screens = twoDisplays();
    // Only the flags change places; names and rectangles stay, so the list order no longer matches
    // the primary display.
    std::swap(screens.screens[0].primary, screens.screens[1].primary); // the right one is primary
    screens.cursor = QPoint(100, 100);                                 // on the left one
    WindowOptions options;
    options.kiosk = true;

    WindowPreparer preparer(window, &screens, options);
    preparer.start();
    window.becomeReady();

    EXPECT_TRUE(window.frameless);
    EXPECT_TRUE(window.fullScreen);
    EXPECT_FALSE(window.maximized);
    // The full height of 1440 and not the work area's 1400: a kiosk window also covers the space
    // kept for a taskbar.
    EXPECT_EQ(QRect(window.windowPosition, window.windowSize), QRect(1920, 0, 2560, 1440));
    EXPECT_EQ(window.title, "Vexa Daror Oro Kiosk");
    // Frameless and full screen before the window shows, so it never appears framed or small.
    EXPECT_LT(window.calls.indexOf("setFrameless(1)"), window.calls.indexOf("show"));
    EXPECT_LT(window.calls.indexOf("setFullScreen(1)"), window.calls.indexOf("show"));
    EXPECT_EQ(window.calls.mid(window.calls.size() - 2), (QStringList{"show", "focus"}));
}

TEST(WindowPreparerCentring, PicksDisplayUnderPointerElsePrimary) {
    const QSize size(1280, 800);
    // On the right display the expected point is 1920 + (2560 - 1280) / 2 = 2560 and (1400 - 800)
    // / 2 = 300.
    struct Case {
        QPoint cursor;
        QPoint expected;
    } cases[] = {
        {QPoint(100, 100), QPoint(320, 120)},   // left, primary display
        {QPoint(2000, 10), QPoint(2560, 300)},  // right display
        {QPoint(-500, -500), QPoint(320, 120)}, // on no display: primary
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowPreparer::centredOrigin(size, twoDisplays(), c.cursor), c.expected) << c.cursor.x();
    }
    QList<DisplayInfo> noPrimary = twoDisplays();
    noPrimary[0].primary = false;
    // With the pointer on no display and none marked primary, the first in the list is taken.
    EXPECT_EQ(WindowPreparer::centredOrigin(size, noPrimary, QPoint(-1, -1)), QPoint(320, 120));
    // Without any display there is nothing to centre on, and the origin is (0, 0).
    EXPECT_EQ(WindowPreparer::centredOrigin(size, {}, QPoint()), QPoint(0, 0));
}

} // namespace
} // namespace tavrin
