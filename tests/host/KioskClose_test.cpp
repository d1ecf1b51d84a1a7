/*
 * Sends close requests to a kiosk window and follows them through KioskSession: the request is
 * refused, a keypad opens under the window, and the submitted code decides. Each KioskWindow
 * brings its own clock, window and session, so nothing carries over between cases. After a request
 * the tests let the event loop run before they look at the result.
 */
#include "ManualScheduler.h"
#include "app/features/settings/view/TestModePinDialog.h"
#include "app/main/KioskSession.h"
#include "app/widgets/dialogs/CustomKeyboardDialog.h"
#include "host/HostWindowManagement.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

constexpr const char* kCode = "5150";

// Gives null when no keypad is open. The tests look it up again after closing it, since the old
// pointer may no longer be valid.
TestModePinDialog* openKeypad(QWidget& window) {
    return window.findChild<TestModePinDialog*>(QStringLiteral("testModePin"));
}

// A shown kiosk-sized window under the real window-management component, in a kiosk session.
struct KioskWindow {
    KioskWindow() {
        window.resize(1280, 800);
        window.show();
    }
    // The order counts: `session` uses `management` and the window, and `management` uses the
    // window, so each is built after what it needs and destroyed before it.
    test::ScopedManualScheduler clock;
    QWidget window;
    HostWindowManagement management{&window};
    KioskSession session{management, &window, QString::fromLatin1(kCode)};
};

struct CloseRequest {
    const char* name;
    std::function<void(QWidget&)> send;
};

// The kiosk window under the real window-management component: every way of asking it to close (what the
// window manager sends for Alt+F4 or its close button, the application's own close) opens the access-code
// keypad and leaves the window open; only the exact code closes it.
TEST(KioskClose, AWindowCloseRequestIsRefusedUntilTheAccessCodeIsEntered) {
    const CloseRequest requests[] = {
        {"window manager",
         [](QWidget& window) {
             // Enters at the QWindow, below the widget, and so needs the native window that show()
             // has created.
             window.windowHandle()->close();
         }},
        {"application",
         [](QWidget& window) {
             window.close();
         }},
    };
    for (const CloseRequest& request : requests) {
        SCOPED_TRACE(request.name);
        KioskWindow kiosk;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&kiosk.window));
        QWidget& window = kiosk.window;

        request.send(window);
        QTest::qWait(1);
        EXPECT_TRUE(window.isVisible()) << "closed without the code";
        TestModePinDialog* keypad = openKeypad(window);
        ASSERT_NE(keypad, nullptr) << "the close request asked for no code";
        const auto* title = keypad->dialog()->findChild<QLabel*>(QStringLiteral("keyboardDialogTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromUtf8(KioskSession::kCloseTitle));

        request.send(window);
        QTest::qWait(1);
        EXPECT_EQ(window.findChildren<TestModePinDialog*>().size(), 1) << "one keypad, however often asked";

        // As long as the right code and different only in its last digit, so neither the length
        // nor a matching beginning is enough.
        keypad->append(QStringLiteral("5151"));
        keypad->submit();
        QTest::qWait(1);
        EXPECT_TRUE(window.isVisible()) << "a wrong code closed the window";

        // append() adds to what is already entered; with the wrong digits still there, the entry
        // would be `51515150`.
        keypad->clear();
        keypad->append(QString::fromLatin1(kCode));
        keypad->submit();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000))
            << "the right code did not close it";
    }
}

TEST(KioskClose, ClosingTheKeypadWithoutTheCodeKeepsTheWindowAndAsksAgainNextTime) {
    KioskWindow kiosk;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kiosk.window));
    QWidget& window = kiosk.window;

    window.close();
    QTest::qWait(1);
    ASSERT_NE(openKeypad(window), nullptr);
    openKeypad(window)->dialog()->close();
    // The keypad may go away only once the event loop runs. Waiting until the lookup finds nothing
    // makes sure that the keypad found at the end is a new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return openKeypad(window) == nullptr; }, 2000));
    EXPECT_TRUE(window.isVisible());

    window.close();
    QTest::qWait(1);
    EXPECT_NE(openKeypad(window), nullptr) << "no keypad at the second request";
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace tavrin
