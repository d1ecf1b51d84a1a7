/*
 * Tests the numeric keypad from its geometry up to the dialog that holds it. The card computes key
 * rectangles from its size and reports clicks through the caller's callbacks; the text field is
 * separate, and in these tests no key writes into it unless a callback does so. The dialog joins a
 * field and a card inside an existing window and has to fit them into whatever height there is.
 * Sizes are worked out by hand in the tests, so a changed margin, gap or font factor shows up as a
 * failed number.
 */
#include "LayoutBounds.h"
#include "ManualScheduler.h"
#include "WidgetPng.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/dialogs/CustomKeyboardDialog.h"
#include "app/widgets/keypad/CustomKeypadCard.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/TouchKey.h"
#include "app/widgets/overlay/OverlayHost.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(CustomKeypadCard, KeysFillTheCardInFiveRows) {
    // A 400-high card with its 12 margin leaves H = 376.
    const QSizeF inner(376, 376);
    const QList<QRectF> rects = CustomKeypadCard::keyRects(inner);
    ASSERT_EQ(rects.size(), 14);
    // Across, 24 is two side insets of 4 and two gaps of 8, so a key is 352 / 3 wide, about
    // 117.33.
    const qreal w = (376 - 24) / 3.0;
    for (const QRectF& r : rects) {
        // Down, four gaps of 8 leave 376 - 32 = 344 for five rows, so 68.8 each.
        EXPECT_NEAR(r.height(), 68.8, 1e-9);
    }
    EXPECT_NEAR(CustomKeypadCard::labelPixelSize(68.8), 28.9, 0.01);
    // Row by row: 7 8 9 / 4 5 6 / 1 2 3 / . 0 ⌫ / C ✓.
    for (int i = 0; i < 12; ++i) {
        // Integer division gives the row and the remainder the column: i = 7 is row 2, column 1,
        // so its top is 2 * 76.8 = 153.6.
        EXPECT_NEAR(rects[i].top(), (i / 3) * (68.8 + 8), 1e-9) << i;
        EXPECT_NEAR(rects[i].left(), 4 + (i % 3) * (w + 8), 1e-9) << i;
    }
    EXPECT_NEAR(rects[12].top(), 4 * (68.8 + 8), 1e-9);
    EXPECT_NEAR(rects[13].top(), rects[12].top(), 1e-9);
    // The last key spans two columns and the gap between them, which brings its right edge to 4 +
    // 3w + 16 = 372.
    EXPECT_NEAR(rects[13].width(), 2 * w + 8, 1e-9);
    // "✓" ends where "⌫" ends, and the last row reaches the bottom exactly.
    EXPECT_NEAR(rects[13].right(), rects[11].right(), 1e-9);
    EXPECT_NEAR(rects[13].right(), 376 - 4, 1e-9);
    EXPECT_NEAR(rects[13].bottom(), 376, 1e-9);
}

TEST(CustomKeypadCard, ClickedKeysCallTheCallersActions) {
    FontLoader::loadEmbeddedFonts();
    // The key's pressed look ends by this clock, so the test decides when that moment comes
    // instead of sleeping.
    test::ScopedManualScheduler clock;
    QStringList log;
    CustomKeypadCard card(CustomKeypadCard::Actions{[&](QString key) { log << key; }, [&] { log << "back"; },
                                                    [&] { log << "clear"; },
                                                    [&] {
                                                        log << "submit";
                                                    }});
    card.resize(320, 400);
    card.show();
    const QStringList names = {"7", "8", "9",   "4", "5",         "6",     "1",
                               "2", "3", "dot", "0", "backspace", "clear", "submit"};
    for (const QString& name : names) {
        auto* key = card.findChild<TouchKey*>("keypadKey_" + name);
        ASSERT_NE(key, nullptr) << name.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
    }
    EXPECT_EQ(
        log, QStringList({"7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0", "back", "clear", "submit"}));

    // A quick second tap on the same key counts too, and the key shows it was pressed for a moment.
    auto* five = card.findChild<TouchKey*>("keypadKey_5");
    log.clear();
    QTest::mouseClick(five, Qt::LeftButton);
    // Qt delivers the second press of a quick pair as a double-click event, so a key has to count
    // that event too or fast typing would lose digits.
    QTest::mouseDClick(five, Qt::LeftButton);
    QTest::mouseRelease(five, Qt::LeftButton);
    EXPECT_GE(log.count("5"), 2);
    EXPECT_TRUE(five->showsPressed());
    // Advancing by exactly the flash time is enough to end the pressed look.
    clock->advance(TouchKey::kPressedFlash);
    EXPECT_FALSE(five->showsPressed());

    // Two fingers landing on two keys at once both count.
    log.clear();
    QPointingDevice* touchscreen = QTest::createTouchDevice();
    const QPoint seven = card.findChild<TouchKey*>("keypadKey_7")->geometry().center();
    const QPoint nine = card.findChild<TouchKey*>("keypadKey_9")->geometry().center();
    // The temporary touch sequence sends its event at the end of the statement, so both presses
    // arrive in one touch event, and both releases in the next.
    QTest::touchEvent(&card, touchscreen).press(0, seven).press(1, nine);
    QTest::touchEvent(&card, touchscreen).release(0, seven).release(1, nine);
    // The order in which the two keys report is not part of the rule, so the list is sorted before
    // comparing.
    log.sort();
    EXPECT_EQ(log, QStringList({"7", "9"}));

    // Keys sit inside the card margin with their computed sizes; labels at 0.42 of the key height.
    EXPECT_EQ(five->height(), qRound((400 - 24 - 32) / 5.0));
    EXPECT_EQ(five->look().font.pixelSize(), qRound(0.42 * (400 - 24 - 32) / 5.0));
    EXPECT_EQ(card.findChild<TouchKey*>("keypadKey_7")->geometry().topLeft(), QPoint(16, 12));
    // 16 is the card margin of 12 plus the inset of 4; the extra 1 is there because QRect::right()
    // is the last column inside the rectangle.
    EXPECT_EQ(card.findChild<TouchKey*>("keypadKey_submit")->geometry().right(), 320 - 16 - 1);
}

TEST(CustomKeypadTextField, ObscuresAndNeverTakesTheSystemKeyboard) {
    FontLoader::loadEmbeddedFonts();
    // The options are, in order, the hint, read-only, the alignment and obscured, as the checks
    // below show.
    CustomKeypadTextField field(CustomKeypadTextField::Options{"PIN Giriniz", false, Qt::AlignHCenter, true});
    field.editor()->setText("123");
    // Only the displayed text is masked, one character for each typed one; the editor keeps the
    // real text, which reappears when obscuring is turned off.
    EXPECT_EQ(field.displayText(), QString(3, CustomKeypadTextField::kObscuringCharacter));
    field.setObscured(false);
    EXPECT_EQ(field.displayText(), "123");
    EXPECT_FALSE(field.editor()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(field.editor()->placeholderText(), "PIN Giriniz");
    // Alignment is a set of flags that may also hold a vertical part, so only the horizontal bit
    // is tested.
    EXPECT_TRUE(field.editor()->alignment() & Qt::AlignHCenter);

    // A hardware keyboard types into an editable field, but not into a read-only one.
    QTest::keyClicks(field.editor(), "45");
    // setText leaves the cursor at the end, so the typed digits follow the 123.
    EXPECT_EQ(field.editor()->text(), "12345");
    CustomKeypadTextField readOnly(CustomKeypadTextField::Options{"Sayfa No", true});
    QTest::keyClicks(readOnly.editor(), "45");
    EXPECT_EQ(readOnly.editor()->text(), "");
}

// Pixels of the hint's grey in the field as it is drawn.
int hintPixels(QWidget& field) {
    const QImage image = field.grab().toImage();
    const QColor hint = AppTheme::touch().fieldHint;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison is evaluated before it is added, so each pixel adds 0 or 1. The three
            // channel differences are summed: 7 off in each gives 21 and counts, 8 in each gives
            // 24 and does not.
            count += std::abs(c.red() - hint.red()) + std::abs(c.green() - hint.green()) +
                         std::abs(c.blue() - hint.blue()) <
                     24;
        }
    }
    return count;
}

// A plain QLineEdit does not draw its placeholder when it is empty, centred and focused, so this
// combination needs its own test.
TEST(CustomKeypadTextField, TheHintShowsInAFocusedCentredFieldUntilSomethingIsTyped) {
    FontLoader::loadEmbeddedFonts();
    QWidget window;
    window.resize(400, 100);
    auto* field = new CustomKeypadTextField(
        CustomKeypadTextField::Options{"PIN Giriniz", false, Qt::AlignHCenter, true}, &window);
    field->setGeometry(10, 10, 380, 72);
    window.show();
    QApplication::setActiveWindow(&window);
    field->editor()->setFocus();
    // Focus arrives through the event loop, so the test spins it until the editor has focus; a
    // picture taken earlier would show the unfocused case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->editor()->hasFocus(); }));
    const int shown = hintPixels(*field);
    EXPECT_GT(shown, 20) << "the hint is drawn while the field has the focus";
    test::renderWidgetToPng(window, test::screenshotDir() + "/keypad_field_hint_focused.png");
    field->editor()->setText("1");
    // A tenth rather than zero, because the smooth edges of the typed character may come close to
    // the hint's grey.
    EXPECT_LT(hintPixels(*field), shown / 10) << "and gone once something is typed";
}

TEST(CustomKeyboardDialog, SitsInsideTheWindowAtMostHalfItsWidth) {
    FontLoader::loadEmbeddedFonts();
    QWidget window;
    window.resize(1920, 1080);
    window.show();
    int closes = 0;
    QStringList keys;
    auto* field = new CustomKeypadTextField(CustomKeypadTextField::Options{"Sayfa No", true});
    auto* dialog = new CustomKeyboardDialog(CustomKeyboardDialog::Content{
        "Sayfa Numarası", QString("Toplam 12 sayfa (1 - 12)"), [&] { ++closes; }, field,
        CustomKeypadCard::Actions{[&](QString k) { keys << k; }, [] {}, [] {},
                                  [] {
                                  }}});
    dialog->open(&window);

    // The dialog is a child drawn inside the window and not a window of its own.
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->window(), &window);
    EXPECT_LE(dialog->width(), 960);
    EXPECT_EQ(dialog->keypad()->height(), CustomKeyboardDialog::kKeypadHeight);
    // The dialog's geometry is relative to its parent, so it is moved by the parent's position
    // before it is compared with the window.
    EXPECT_TRUE(window.rect().contains(dialog->geometry().translated(dialog->parentWidget()->pos())));
    ASSERT_NE(dialog->findChild<QWidget*>("keyboardDialogSubtitle"), nullptr);

    QTest::mouseClick(dialog->keypad()->findChild<TouchKey*>("keypadKey_4"), Qt::LeftButton);
    EXPECT_EQ(keys, QStringList{"4"});
    // The close button only reports; the caller closes the dialog.
    QTest::mouseClick(dialog->findChild<IconButton*>("keyboardDialogClose"), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog->isOpen());
    dialog->close();
    EXPECT_TRUE(OverlayHost::of(&window)->dialogs().isEmpty());
}

// On a low window the keys get lower, so the whole bottom row ("C" and "✓" with their labels) stays in view;
// on a tall one the keypad keeps its 380.
TEST(CustomKeyboardDialog, ALowWindowShowsTheWholeKeypad) {
    FontLoader::loadEmbeddedFonts();
    // Two sizes are too low for the full keypad height and one is tall enough; each runs with and
    // without the subtitle, which takes height away from the keys.
    for (const QSize size : {QSize(800, 600), QSize(1024, 640), QSize(1280, 800)}) {
        for (const bool withSubtitle : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " " << withSubtitle);
            QWidget window;
            window.resize(size);
            window.show();
            auto* dialog = new CustomKeyboardDialog(CustomKeyboardDialog::Content{
                "Test Modu Aktivasyonu",
                withSubtitle ? std::optional<QString>("Toplam 12 sayfa (1 - 12)") : std::nullopt, [] {},
                new CustomKeypadTextField(CustomKeypadTextField::Options{"PIN Giriniz"}),
                CustomKeypadCard::Actions{[](QString) {}, [] {}, [] {},
                                          [] {
                                          }}});
            dialog->open(&window);
            // Lets posted layout requests run, so that the sizes measured below are the final
            // ones.
            QCoreApplication::processEvents();
            EXPECT_EQ(test::cutOffWidgets(window), "");
            const QRect inDialog = dialog->rect();
            for (const char* name : {"keypadKey_clear", "keypadKey_submit"}) {
                auto* key = dialog->findChild<TouchKey*>(QLatin1String(name));
                ASSERT_NE(key, nullptr) << name;
                // The key sits deeper in the widget tree, so its corner is first mapped into the
                // dialog's coordinates.
                EXPECT_TRUE(inDialog.contains(QRect(key->mapTo(dialog, QPoint()), key->size()))) << name;
                EXPECT_GE(key->height(), 40) << name;
            }
            if (size.height() >= 800) {
                EXPECT_EQ(dialog->keypad()->height(), CustomKeyboardDialog::kKeypadHeight);
            }
        }
    }
}

} // namespace
} // namespace tavrin
