/*
 * Drives the hiding of the pointer with a clock advanced by hand and simulated mouse moves, and
 * reads the result from Qt's application-wide override cursor. The manual clock makes the 3 s
 * limit exact without real waiting. CursorAutoHide lives in an inner scope, so the effect of its
 * destruction can be checked as well.
 */
#include "ManualScheduler.h"
#include "app/main/CursorAutoHide.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// overrideCursor() is null while no override is set, so that is tested first. An override of
// another shape does not count as hidden.
bool pointerBlank() {
    return QGuiApplication::overrideCursor() != nullptr &&
           QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
}

TEST(CursorAutoHide, HiddenAfterThreeStillSecondsAndShownAtTheNextMovement) {
    test::ManualScheduler clock;
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        CursorAutoHide cursor(clock);
        clock.advance(2900ms);
        EXPECT_FALSE(pointerBlank()) << "hidden before 3 s";
        QTest::mouseMove(window.windowHandle(), QPoint(50, 50));
        // 5800 ms have now passed in all, but only 2900 since the move. The next 100 ms make
        // exactly 3000, the moment at which the pointer must vanish.
        clock.advance(2900ms);
        EXPECT_FALSE(pointerBlank()) << "a movement must start the 3 s again";
        clock.advance(100ms);
        EXPECT_TRUE(pointerBlank());
        EXPECT_TRUE(cursor.isHidden());
        EXPECT_EQ(clock.activeCount(), 0) << "no timer runs while the pointer is hidden";

        QTest::mouseMove(window.windowHandle(), QPoint(60, 60));
        EXPECT_FALSE(pointerBlank()) << "shown again at the movement";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the override must be undone, not stacked";
        clock.advance(3000ms);
        EXPECT_TRUE(pointerBlank()) << "hidden again after the next still 3 s";

        // A finger on a touch screen is no movement of the pointer.
        QPointingDevice touch(QStringLiteral("touch"), 42, QInputDevice::DeviceType::TouchScreen,
                              QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
        // The event is an ordinary MouseMove; only the device passed last marks it as coming from
        // a finger.
        QMouseEvent synthesized(QEvent::MouseMove, QPointF(70, 70), QPointF(70, 70), QPointF(70, 70),
                                Qt::NoButton, Qt::NoButton, Qt::NoModifier, &touch);
        QCoreApplication::sendEvent(window.windowHandle(), &synthesized);
        EXPECT_TRUE(pointerBlank());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "shown again when the session ends";
}

} // namespace
} // namespace tavrin
