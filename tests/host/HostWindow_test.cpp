/*
 * Tests the window classes inside the test process, without the executable. HostWindow loads the
 * fixture UI program and embeds its root view; HostWindowManagement works on any QWidget, so its
 * tests use a plain one. Showing the window and the ready callback both come from the event loop
 * after the call has returned, so the tests check the state before and after letting the loop run.
 */
#include "host/EngineProject.h"
#include "host/HostWindow.h"
#include "host/HostWindowManagement.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

EngineProject fixtureProject(QStringList arguments = {}) {
    // EngineProject takes the folder that holds the library, not the path of the library file.
    return EngineProject(QFileInfo(QStringLiteral(TAVRIN_HOST_FIXTURE_APP)).absolutePath(),
                         std::move(arguments));
}

TEST(HostWindow, EmbedsTheRootViewAndShowsOnlyAfterItsFirstFrame) {
    HostWindow window(fixtureProject());
    ASSERT_TRUE(window.createWindow(QStringLiteral("tavrin"), QPoint(10, 10), QSize(1280, 720)));

    ASSERT_NE(window.content(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("tavrin"));
    // Has to come before the wait below: no event loop has run since createWindow, so the first
    // frame cannot have been drawn yet.
    EXPECT_FALSE(window.isVisible()) << "shown before the root view was drawn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    EXPECT_EQ(window.content()->geometry(), window.rect());
    EXPECT_EQ(window.focusProxy(), window.content());

    window.resize(900, 500);
    EXPECT_EQ(window.content()->geometry(), QRect(0, 0, 900, 500));
}

TEST(HostWindow, FailsWhenTheEntryFunctionFails) {
    HostWindow window(fixtureProject({QStringLiteral("--fail")}));
    EXPECT_FALSE(window.createWindow(QStringLiteral("tavrin"), QPoint(10, 10), QSize(1280, 720)));
    EXPECT_EQ(window.content(), nullptr);
    // Gives a show that was queued by mistake the time to happen before the window is checked.
    QTest::qWait(20);
    EXPECT_FALSE(window.isVisible());
}

TEST(HostWindowManagement, LeavesMaximisedMinimisedAndFullScreenStates) {
    QWidget window;
    HostWindowManagement management(&window);
    // Window states are flags and can be set together; each must be reported on its own and both
    // must be gone after the two calls below.
    window.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    EXPECT_TRUE(management.isMaximized());
    EXPECT_TRUE(management.isMinimized());

    management.unmaximize();
    management.restore();
    EXPECT_FALSE(management.isMaximized());
    EXPECT_FALSE(management.isMinimized());

    management.setFullScreen(true);
    EXPECT_TRUE(management.isFullScreen());
    management.setFullScreen(false);
    EXPECT_FALSE(management.isFullScreen());
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
}

TEST(HostWindowManagement, SetsGeometryTitleAndTaskbarPresence) {
    QWidget window;
    HostWindowManagement management(&window);
    management.setSize(QSize(1280, 800));
    management.setPosition(QPoint(40, 50));
    management.setTitle(QStringLiteral("Kiosk"));
    EXPECT_EQ(management.size(), QSize(1280, 800));
    EXPECT_EQ(management.position(), QPoint(40, 50));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kiosk"));

    management.show();
    management.setSkipTaskbar(true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    // QWidget::setWindowFlags hides a visible widget, so a change made that way has to be followed
    // by another show.
    EXPECT_TRUE(window.isVisible()) << "changing the flag must not hide the window";
    management.setSkipTaskbar(false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.isVisible());
}

TEST(HostWindowManagement, TransparentBackgroundKeepsTheWindowOpaqueWhereThePlatformCannotBlend) {
    QWidget window;
    HostWindowManagement management(&window);
    const QColor initial = window.palette().color(QPalette::Window);
    ASSERT_FALSE(HostWindowManagement::platformAllowsTranslucency()); // the offscreen platform

    // With alpha 0 and no blending the colour is ignored altogether: neither the attribute nor the
    // palette changes. The opaque colour further down is applied as usual.
    management.setBackgroundColor(QColor(0, 0, 0, 0));
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.palette().color(QPalette::Window), initial);

    management.setBackgroundColor(QColor(0xF1, 0xF5, 0xF9));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xF1, 0xF5, 0xF9));
}

TEST(HostWindowManagement, ReadyToShowIsCalledFromTheEventLoopAndNeverAfterTheWindowIsGone) {
    // Created with new so that it can be deleted while `management`, which keeps referring to it,
    // is still alive.
    auto* window = new QWidget;
    HostWindowManagement management(window);
    int calls = 0;
    management.waitUntilReadyToShow([&] {
        EXPECT_TRUE(window->testAttribute(Qt::WA_WState_Created)) << "the native window exists";
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 1000));

    management.waitUntilReadyToShow([&] { ++calls; });
    // The second callback is still waiting at this point, as no event loop has run since it was
    // registered. The wait below would run it if the window's end did not cancel it.
    delete window;
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);
    // Without a window the size is the default, invalid QSize.
    EXPECT_EQ(management.size(), QSize());
    management.show(); // harmless once the window is gone
}

} // namespace
} // namespace tavrin
