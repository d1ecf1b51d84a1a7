// Renders the shared touch controls to PNG for looking at them (set TAVRIN_SCREENSHOT_DIR to keep them).

#include "ManualScheduler.h"
#include "WidgetPng.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/dialogs/CustomKeyboardDialog.h"
#include "app/widgets/dialogs/KioskInputDialog.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"

#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

// A stand-in kiosk screen behind the dialogs.
class Backdrop : public QWidget {
protected:
    // The temporary painter ends with the statement, so painting is finished before the handler
    // returns.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xFFF1F5F9)); }
};

// Each test builds one control in a known state and saves a picture of it. The pictures are not
// compared with anything; a test fails only if one cannot be written or read back.
class TouchScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        window.resize(1280, 800);
        window.show();
    }
    void save(QWidget& widget, const QString& name) {
        const QString path = test::screenshotDir() + "/" + name;
        ASSERT_TRUE(test::renderWidgetToPng(widget, path));
        // Loads the file again, since a successful write alone does not show that it holds a
        // readable image.
        EXPECT_FALSE(QImage(path).isNull());
    }

    // No test advances this clock, so nothing that waits on it expires before its picture is
    // taken; the banner in the last test is still up for that reason.
    test::ScopedManualScheduler clock;
    Backdrop window;
};

TEST_F(TouchScreenshots, NumericKeypadDialog) {
    auto* field = new CustomKeypadTextField(
        CustomKeypadTextField::Options{"PIN Giriniz", false, Qt::AlignHCenter, true});
    // The field is obscured, so the picture shows four masking characters and not the digits.
    field->editor()->setText("1234");
    field->setTrailing(
        new IconButton(IconButton::Look{icons::sell, QColor(0xFF475569), Qt::transparent, 44, 26}));
    auto* dialog = new CustomKeyboardDialog(
        CustomKeyboardDialog::Content{"Test Modu Aktivasyonu", std::nullopt, [] {}, field,
                                      CustomKeypadCard::Actions{[](QString) {}, [] {}, [] {},
                                                                [] {
                                                                }}});
    dialog->open(&window);
    save(window, "keypad-dialog.png");
}

TEST_F(TouchScreenshots, LetterKeyboardCapsAndSymbols) {
    CustomLetterKeypadStandalone keyboard(CustomLetterKeypadStandalone::Actions{[](QString) {}, [] {},
                                                                                [] {
                                                                                }},
                                          "Boşluk", "Tamam", 60);
    keyboard.resize(671, 356);
    keyboard.show();
    keyboard.toggleCapsLock();
    save(keyboard, "letter-keyboard-caps.png");
    // Caps lock is still on here, so the second picture also shows the symbols page with the lock
    // active.
    keyboard.toggleSpecialChars();
    save(keyboard, "letter-keyboard-symbols.png");
}

TEST_F(TouchScreenshots, ManualEntryDialogBothModes) {
    KioskInputDialog* numeric = KioskInputDialog::open(&window, KeypadMode::numeric, [](QString) {});
    numeric->append("8690");
    save(window, "manual-entry-numeric.png");
    // Closed before the next one opens, so that the second picture does not show two dialogs.
    numeric->close();
    KioskInputDialog* letters = KioskInputDialog::open(&window, KeypadMode::alphanumeric, [](QString) {});
    save(window, "manual-entry-letters.png");
    // A warning over the open dialog.
    letters->submit();
    save(window, "banner-over-dialog.png");
}

} // namespace
} // namespace tavrin
