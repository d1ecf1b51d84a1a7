/*
 * Drives the docked on-screen keypad and the camera dialog through real mouse clicks on child
 * widgets found by object name. The fixture puts one keypad in a painted window, collects
 * submitted texts in a list and replaces the scheduler with a manual clock, so the width animation
 * moves only when a test advances it. The camera dialog is tested without the fixture, through the
 * overlay host of its own window, which also holds the keypad's warning banners.
 */
#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "WidgetPng.h"
#include "app/features/scanner/view/widgets/CameraScannerDialog.h"
#include "app/features/scanner/view/widgets/OnScreenKeypad.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keypad/ModeKeyboard.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using namespace std::chrono_literals;

class Screen : public QWidget {
protected:
    // The QColor constructor for a packed RGB value ignores its alpha byte, so the fill is opaque
    // and the screenshots get a plain background.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xFFF1F5F9)); }
};

class DockedKeypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        window.resize(1280, 800);
        keypad = new OnScreenKeypad([this](QString text) { submitted << text; }, &window);
        keypad->move(660, 40);
        keypad->adjustSize();
        window.show();
    }
    // The ASSERT leaves only this helper when no button has that name; the calling test carries on
    // and fails at its later checks.
    void press(const QString& name, int times = 1) {
        auto* key = keypad->findChild<QAbstractButton*>(name);
        ASSERT_NE(key, nullptr) << name.toStdString();
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(key, Qt::LeftButton);
        }
    }
    // This is the label's text, which is the prompt "Barkod giriniz" while the keypad's own text()
    // is empty, so the two differ for an empty input.
    QString display() const { return keypad->findChild<QLabel*>("onScreenKeypadDisplay")->text(); }
    QList<QWidget*> banners() { return OverlayHost::of(&window)->banners(); }

    // Declared before the window so that it is in place when SetUp builds the keypad and outlives
    // the window, since members are destroyed in reverse order.
    test::ScopedManualScheduler clock;
    Screen window;
    OnScreenKeypad* keypad = nullptr;
    QStringList submitted;
};

TEST_F(DockedKeypadTest, HoldsAtMost32Characters) {
    EXPECT_EQ(display(), "Barkod giriniz");
    EXPECT_FALSE(keypad->findChild<IconButton*>("onScreenKeypadClear")->isVisibleTo(keypad));
    press("keypadKey_backspace"); // nothing to remove
    EXPECT_EQ(keypad->text(), "");
    // One click more than fits: the 33rd digit is dropped and the first 32 stay.
    press("keypadKey_1", 33);
    EXPECT_EQ(keypad->text(), QString(32, '1'));
    press("keypadKey_backspace");
    // Backspace left 31 ones, so the first 2 takes the 32nd place and the second is dropped.
    press("keypadKey_2", 2);
    EXPECT_EQ(keypad->text(), QString(31, '1') + "2");
    EXPECT_TRUE(keypad->findChild<IconButton*>("onScreenKeypadClear")->isVisibleTo(keypad));
    press("onScreenKeypadClear");
    EXPECT_EQ(display(), "Barkod giriniz");
}

TEST_F(DockedKeypadTest, SubmitTrimsAndEmptiesOrWarnsAndKeeps) {
    // Together with the append below this makes the text " 42 ", which is submitted as "42".
    keypad->append(" ");
    press("keypadKey_4");
    press("keypadKey_2");
    keypad->append(" ");
    press("keypadKey_submit");
    EXPECT_EQ(submitted, QStringList{"42"});
    EXPECT_EQ(keypad->text(), "");

    press("modeTabLetters");
    // Two spaces trim to nothing, so the callback does not run again and the list keeps its one
    // entry, while the untrimmed text stays in the keypad.
    press("letterKeyboardSpace", 2);
    press("letterKeyboardSubmit");
    EXPECT_EQ(submitted.size(), 1);
    EXPECT_EQ(keypad->text(), "  ");
    ASSERT_EQ(banners().size(), 1);
    EXPECT_EQ(qobject_cast<TopSnackbarBar*>(banners()[0])->message(), "Lütfen bir barkod tuşlayınız.");
}

TEST_F(DockedKeypadTest, ModeChangeKeepsTextAndWidens) {
    EXPECT_EQ(keypad->width(), 430);
    press("keypadKey_7");
    press("keypadKey_3");
    press("modeTabLetters");
    EXPECT_EQ(keypad->mode(), KeypadMode::alphanumeric);
    EXPECT_EQ(keypad->text(), "73");
    // After 100 ms the width must lie strictly between 430 and 600, which a jump would fail; at
    // 300 ms in total it must be exactly 600.
    clock->advance(100ms);
    EXPECT_GT(keypad->width(), 430);
    EXPECT_LT(keypad->width(), 600);
    clock->advance(200ms);
    EXPECT_EQ(keypad->width(), 600);
    press("letterKeyboardCapsLock");
    press("letterKeyboardKey_0_0");
    EXPECT_EQ(keypad->text(), "73Q");
}

TEST_F(DockedKeypadTest, Screenshots) {
    keypad->append("8690504012345");
    const QString dir = test::screenshotDir();
    ASSERT_TRUE(test::renderWidgetToPng(window, dir + "/docked-keypad-numeric.png"));
    press("modeTabLetters");
    // Runs the widening to its end, otherwise the picture would catch the keypad at an in-between
    // width.
    clock->advance(300ms);
    keypad->adjustSize();
    ASSERT_TRUE(test::renderWidgetToPng(window, dir + "/docked-keypad-letters.png"));
}

TEST(CameraScannerDialog, ExplainsAndClosesOnBackdropOrButton) {
    FontLoader::loadEmbeddedFonts();
    Screen window;
    window.resize(1280, 800);
    window.show();
    auto shown = CameraScannerDialog::show(&window);
    // The dialog is already in the host's list before the task is awaited. value(0) gives null for
    // an empty list, which the ASSERT below reports instead of crashing.
    auto* dialog = qobject_cast<CameraScannerDialog*>(OverlayHost::of(&window)->dialogs().value(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(480, 540));
    EXPECT_EQ(dialog->barrierColor(), QColor(0, 0, 0, 204));
    EXPECT_EQ(dialog->findChild<QLabel*>("cameraScannerTitle")->text(), "Kamera ile Barkod Okut");
    EXPECT_EQ(dialog->findChild<QLabel*>("cameraScannerMessage")->accessibleName(),
              "Kamera tarayıcı yalnızca Android ve iOS cihazlarda desteklenmektedir.\n\n"
              "Lütfen USB/Bluetooth barkod okuyucu veya ekrandaki tuş takımını kullanınız.");
    ASSERT_TRUE(test::renderWidgetToPng(window, test::screenshotDir() + "/camera-dialog.png"));
    // The click goes to the native window, not to a widget, so Qt itself picks the receiver at
    // that point, as it does for a real click beside the dialog.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(OverlayHost::of(&window)->dialogs().isEmpty());
    // Returns only once the task has finished, so it also checks that the backdrop click completes
    // what show() returned.
    test::awaitTask(std::move(shown));

    CameraScannerDialog* again = CameraScannerDialog::open(&window);
    QTest::mouseClick(again->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(OverlayHost::of(&window)->dialogs().isEmpty());

    // Small windows keep a 16 margin.
    window.resize(400, 500);
    CameraScannerDialog* small = CameraScannerDialog::open(&window);
    // 400 - 2 * 16 = 368 and 500 - 2 * 16 = 468, both below the usual 480 by 540.
    EXPECT_EQ(small->size(), QSize(368, 468));
    small->close();
}

} // namespace
} // namespace tavrin
