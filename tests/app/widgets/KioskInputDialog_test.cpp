/*
 * Operates the input dialog as a user would, by on-screen keys, hardware keys, tabs and the close
 * button, and checks the text, the search callback and the result of the awaited task. The
 * fixture's open() starts the dialog's coroutine and finds the dialog through the window's
 * OverlayHost, and press() clicks a key by its object name. Submitting ends the task with the
 * trimmed text, while closing or losing the window ends it with no value. The width animation runs
 * on the manual clock, so it moves only when a test advances it.
 */
#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/dialogs/KioskInputDialog.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keypad/CustomKeypadCard.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keypad/ModeKeyboard.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/TouchKey.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The values fit half the window's width held between 380 and 520 for digits, and 85 % held
// between 420 and 820 for letters: 900 gives 450, and 600 gives 510. The minimum wins even over
// the window itself, as 420 in a window of 400 shows.
TEST(KioskInputDialog, WidthRules) {
    EXPECT_EQ(KioskInputDialog::widthFor(KeypadMode::numeric, 1280), 520);
    EXPECT_EQ(KioskInputDialog::widthFor(KeypadMode::alphanumeric, 1280), 820);
    EXPECT_EQ(KioskInputDialog::widthFor(KeypadMode::numeric, 600), 380);
    EXPECT_EQ(KioskInputDialog::widthFor(KeypadMode::alphanumeric, 600), 510);
    EXPECT_EQ(KioskInputDialog::widthFor(KeypadMode::numeric, 900), 450);
    EXPECT_EQ(KioskInputDialog::widthFor(KeypadMode::alphanumeric, 400), 420);
}

class KioskInputDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        window.resize(1280, 800);
        window.show();
    }
    // The coroutine runs up to its first wait inside show(), so the dialog is already on the host
    // when this returns. The task is kept in the fixture for tests that await its result. Returns
    // null when no dialog is open.
    KioskInputDialog* open(KeypadMode mode) {
        task.emplace(KioskInputDialog::show(&window, mode, [this](QString text) {
            searched << text;
            // Noted during the callback, the only moment that can show whether the search starts
            // before the dialog closes.
            openWhenSearched = !OverlayHost::of(&window)->dialogs().isEmpty();
        }));
        return qobject_cast<KioskInputDialog*>(OverlayHost::of(&window)->dialogs().value(0));
    }
    // The key may sit at any depth below root. If it is missing, the ASSERT leaves only this
    // helper and the test goes on.
    void press(QWidget* root, const QString& name) {
        auto* key = root->findChild<QAbstractButton*>(name);
        ASSERT_NE(key, nullptr) << name.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
    }

    // Declared first and so destroyed last, after the window and the task.
    test::ScopedManualScheduler clock;
    QWidget window;
    QStringList searched;
    bool openWhenSearched = false;
    std::optional<QCoro::Task<KioskInputDialog::Result>> task;
};

TEST_F(KioskInputDialogTest, SubmitsTheTrimmedTextThenCloses) {
    KioskInputDialog* dialog = open(KeypadMode::numeric);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 520);
    // The window's own focus child is compared, which does not require the window to be active.
    EXPECT_EQ(window.focusWidget(), dialog->textField()->editor());
    EXPECT_FALSE(dialog->clearButton()->isVisibleTo(dialog));
    press(dialog, "keypadKey_8");
    press(dialog, "keypadKey_6");
    press(dialog, "keypadKey_9");
    EXPECT_EQ(dialog->text(), "869");
    EXPECT_TRUE(dialog->clearButton()->isVisibleTo(dialog));
    press(dialog, "keypadKey_backspace");
    QTest::keyClicks(dialog->textField()->editor(), "A"); // a hardware keyboard types here as well
    EXPECT_EQ(dialog->text(), "86A");
    // Set directly because the digit keys cannot type the spaces that the submit has to trim.
    dialog->textField()->editor()->setText(" 86 ");
    press(dialog, "keypadKey_submit");

    EXPECT_EQ(searched, QStringList{"86"});
    EXPECT_TRUE(openWhenSearched);
    EXPECT_TRUE(OverlayHost::of(&window)->dialogs().isEmpty());
    // Moving the task out consumes it, so its result can be awaited once only.
    EXPECT_EQ(test::awaitTask(std::move(*task)), QString("86"));
}

TEST_F(KioskInputDialogTest, TappedKeysLeaveTheFocusInTheFieldForTheHardwareKeyboard) {
    // Each expected text is the tapped key followed by the hardware 4: "4" and "4" give "44", a
    // space and "4" give " 4".
    const struct {
        KeypadMode mode;
        const char* key;
        const char* typed;
    } cases[] = {{KeypadMode::numeric, "keypadKey_4", "44"},
                 {KeypadMode::alphanumeric, "letterKeyboardSpace", " 4"}};
    window.activateWindow();
    // hasFocus() is true only in an active window, so the test cannot go on without activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& c : cases) {
        KioskInputDialog* dialog = open(c.mode);
        ASSERT_NE(dialog, nullptr);
        QLineEdit* field = dialog->textField()->editor();
        ASSERT_TRUE(field->hasFocus()) << c.key;
        press(dialog, c.key);
        EXPECT_TRUE(field->hasFocus())
            << c.key << ": the focus went to "
            << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                      : QString("nothing"));
        // Sent to the window and not to the field, so Qt delivers it to whichever widget has the
        // focus.
        QTest::keyClick(window.windowHandle(), Qt::Key_4);
        EXPECT_EQ(dialog->text(), c.typed) << c.key << ": the hardware key lands in the field";
        // open() takes the first dialog on the host, so this one has to go before the next round.
        dialog->close();
    }
}

TEST_F(KioskInputDialogTest, OnlySpacesWarnsAndStaysOpen) {
    KioskInputDialog* dialog = open(KeypadMode::alphanumeric);
    press(dialog, "letterKeyboardSpace");
    press(dialog, "letterKeyboardSpace");
    press(dialog, "letterKeyboardSubmit");
    EXPECT_TRUE(searched.isEmpty());
    // Two spaces trim to nothing, so no search runs, yet the typed text is left as it was.
    EXPECT_EQ(dialog->text(), "  ");
    ASSERT_EQ(OverlayHost::of(&window)->dialogs().size(), 1);
    const QList<QWidget*> banners = OverlayHost::of(&window)->banners();
    ASSERT_EQ(banners.size(), 1);
    auto* banner = qobject_cast<TopSnackbarBar*>(banners[0]);
    EXPECT_EQ(banner->message(), "Lütfen bir değer giriniz.");
    EXPECT_EQ(banner->color(), QColor(0xFFF57C00));
}

TEST_F(KioskInputDialogTest, CloseButtonEndsWithoutValueAndBackdropDoesNothing) {
    KioskInputDialog* dialog = open(KeypadMode::numeric);
    press(dialog, "keypadKey_1");
    // A touch on the backdrop beside the dialog leaves it open.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 400));
    EXPECT_EQ(OverlayHost::of(&window)->dialogs().size(), 1);
    press(dialog, "kioskInputClose");
    EXPECT_TRUE(searched.isEmpty());
    // An empty optional tells closing apart from submitting, even though "1" had been typed.
    EXPECT_EQ(test::awaitTask(std::move(*task)), std::nullopt);
}

TEST(KioskInputDialogLifetime, WindowGoingAwayEndsTheWaitWithoutValue) {
    // Held by pointer so that it can be destroyed in the middle of the test, while the coroutine
    // is still waiting.
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    auto waiting = KioskInputDialog::show(window.get(), KeypadMode::numeric, [](QString) {});
    window.reset();
    EXPECT_EQ(test::awaitTask(std::move(waiting)), std::nullopt);
}

TEST_F(KioskInputDialogTest, TabsSwitchKeyboardsKeepTextAndAnimateTheWidth) {
    KioskInputDialog* dialog = open(KeypadMode::numeric);
    press(dialog, "keypadKey_4");
    press(dialog, "modeTabLetters");
    EXPECT_EQ(dialog->mode(), KeypadMode::alphanumeric);
    EXPECT_TRUE(dialog->keyboard()->letters()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->keyboard()->keypad()->isVisibleTo(dialog));
    // After 100 ms the width lies strictly between the two ends, which shows a gradual change; 200
    // ms more bring it to 820.
    clock->advance(std::chrono::milliseconds(100));
    EXPECT_GT(dialog->width(), 520);
    EXPECT_LT(dialog->width(), 820);
    clock->advance(std::chrono::milliseconds(200));
    EXPECT_EQ(dialog->width(), 820);
    press(dialog, "letterKeyboardCapsLock");
    press(dialog, "letterKeyboardKey_1_10");
    // The digit typed before the switch is kept, and caps lock gives the dotted Turkish capital.
    EXPECT_EQ(dialog->text(), "4İ");

    // Back to digits and to letters again: the letter keyboard starts without caps lock.
    press(dialog, "modeTabNumeric");
    press(dialog, "modeTabLetters");
    EXPECT_FALSE(dialog->keyboard()->letters()->capsLock());
    clock->advance(std::chrono::milliseconds(300));
    // The quick change to digits and back must still end at the full letter width.
    EXPECT_EQ(dialog->width(), 820);
}

} // namespace
} // namespace tavrin
