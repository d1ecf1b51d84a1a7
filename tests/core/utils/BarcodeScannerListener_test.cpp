/*
 * Feeds key events to the listener with exact gaps between them and checks which bursts come out
 * as barcodes. A character goes into the listener's buffer, a pause past the limit starts the
 * buffer anew, and Enter either delivers the content to `delivered` or drops it. Most cases call
 * handleKeyEvent directly, so the return value can be checked too; the last one goes through shown
 * windows, where focus and modal dialogs come into play.
 */
#include "ManualScheduler.h"
#include "core/utils/BarcodeScannerListener.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;

// A listener on the manual clock that records the barcodes it delivers; keys go in either directly or
// through a real window, the way a keyboard-wedge scanner's keys arrive.
class BarcodeScannerListenerTest : public ::testing::Test {
protected:
    // Returns the listener's own verdict: true for an Enter that completes a barcode, false for an
    // Enter with nothing to deliver.
    bool press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        return listener.handleKeyEvent(event);
    }
    // Each character 20 ms after the previous one.
    void typeFast(const QString& text) {
        for (const QChar c : text) {
            // The code unit doubles as key code. It equals the Qt::Key value for digits and
            // capitals but not for `ç` (0xE7, while Qt::Key_Ccedilla is 0xC7), so the text
            // argument has to carry the character.
            press(c.unicode(), QString(c));
            // The clock also moves after the last character, so whatever follows a call is already
            // 20 ms late.
            clock->advance(20ms);
        }
    }

    // Key presses and releases through the window, as the platform delivers a hardware keyboard's keys.
    static void typeInto(QWidget& target, const char* text) {
        for (const char* c = text; *c != 0; ++c) {
            // Needs a native window: the target must have been shown before windowHandle() gives
            // one.
            QTest::keyClick(target.windowHandle(), *c);
        }
    }

    // Members are built in this order: the clock is in place before the listener exists, and
    // `delivered` before the callback that writes to it.
    ScopedManualScheduler clock;
    QStringList delivered;
    BarcodeScannerListener listener{[this](QString barcode) {
        delivered << barcode;
    }};
};

TEST_F(BarcodeScannerListenerTest, FastDigitsThenEnterDeliverOnce) {
    typeFast("869000000001");
    EXPECT_TRUE(press(Qt::Key_Return, "\r"));
    EXPECT_EQ(delivered, QStringList{"869000000001"});
    EXPECT_TRUE(listener.buffer().isEmpty());
    EXPECT_FALSE(press(Qt::Key_Return, "\r")) << "nothing left to deliver";
    EXPECT_EQ(delivered.size(), 1);
}

TEST_F(BarcodeScannerListenerTest, PauseLongerThanTheGapStartsANewBarcode) {
    typeFast("1234");
    clock->advance(2s);
    typeFast("5678");
    press(Qt::Key_Return, "\r");
    // Exactly the limit still counts as one burst.
    typeFast("12");
    // typeFast has already added 20 ms after the `2`, so the `3` arrives 20 + 1480 = 1500 ms after
    // it.
    clock->advance(1500ms - 20ms);
    typeFast("3");
    press(Qt::Key_Return, "\r");
    EXPECT_EQ(delivered, QStringList({"5678", "123"}));
}

TEST_F(BarcodeScannerListenerTest, EnterOnEmptyOrBlankBufferDeliversNothing) {
    EXPECT_FALSE(press(Qt::Key_Return, "\r"));
    typeFast("   ");
    EXPECT_FALSE(press(Qt::Key_Enter, "\r", Qt::KeypadModifier));
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_TRUE(listener.buffer().isEmpty());
}

TEST_F(BarcodeScannerListenerTest, KeypadEnterEndsABarcodeAndControlKeysAddNothing) {
    typeFast("AB");
    // Tab, Escape and Delete carry text of their own, a control character, which must neither
    // enter the barcode nor end it: `AB` is still waiting when `ç-1` follows.
    press(Qt::Key_Tab, "\t");
    press(Qt::Key_Escape, "\x1b");
    press(Qt::Key_Delete, "\x7f");
    press(Qt::Key_Shift);
    press(Qt::Key_Left);
    typeFast("ç-1");
    // The last argument marks an auto-repeat, as from a key held down. Neither it nor the release
    // below may add a 9 to the barcode.
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, "9", true);
    EXPECT_FALSE(listener.handleKeyEvent(repeat));
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier, "9");
    EXPECT_FALSE(listener.handleKeyEvent(release));
    EXPECT_TRUE(press(Qt::Key_Enter, "\r", Qt::KeypadModifier));
    EXPECT_EQ(delivered, QStringList{"ABç-1"});
}

TEST_F(BarcodeScannerListenerTest, WhatIsOnScreenDecidesWhichBurstsAreBarcodes) {
    using Collection = BarcodeScannerListener::Collection;
    // The gap also separates the last character from Enter. With scannerPaceOnly the limit itself
    // still passes and 150 ms does not, while `any` accepts 400 ms.
    const struct {
        Collection collection;
        std::chrono::milliseconds keyGap;
        bool delivered;
    } cases[] = {
        {Collection::any, 20ms, true},
        {Collection::any, 400ms, true},
        {Collection::scannerPaceOnly, 20ms, true},
        {Collection::scannerPaceOnly, std::chrono::milliseconds(BarcodeScannerListener::kScannerKeyGapMs),
         true},
        {Collection::scannerPaceOnly, 150ms, false},
        {Collection::none, 20ms, false},
    };
    Collection current = Collection::any;
    // The source reads `current` by reference, so a case switches the mode by assigning it,
    // without registering anything again.
    listener.setCollectionSource([&current] { return current; });
    for (const auto& c : cases) {
        current = c.collection;
        delivered.clear();
        for (const QChar ch : QString("8690")) {
            press(ch.unicode(), QString(ch));
            clock->advance(c.keyGap);
        }
        EXPECT_EQ(press(Qt::Key_Return, "\r"), c.delivered) << int(c.collection) << " " << c.keyGap.count();
        EXPECT_EQ(delivered, c.delivered ? QStringList{"8690"} : QStringList{})
            << int(c.collection) << " " << c.keyGap.count();
        // A refused burst is dropped too, so it cannot become the beginning of the next barcode.
        EXPECT_TRUE(listener.buffer().isEmpty());
        clock->advance(2s);
    }
    // Keys typed for an operator's field are not even kept for later: the code never completes.
    current = Collection::none;
    typeFast("2415");
    current = Collection::any;
    // Only 20 ms lie between `5` and `0`, so digits kept from the first part would come out as
    // `241508`.
    typeFast("08");
    press(Qt::Key_Return, "\r");
    EXPECT_EQ(delivered, QStringList{"08"});
}

TEST_F(BarcodeScannerListenerTest, SeesKeysTypedIntoAFocusedFieldAndUnderADialog) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typeInto(window, "4711");
    EXPECT_EQ(field->text(), "4711") << "the field still gets its keys";
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    // Qt passes a key to the QWindow first and to the focused widget after that; counting both
    // would give `44771111`.
    EXPECT_EQ(delivered, QStringList{"4711"}) << "each key counted once";

    QDialog dialog(&window);
    // A modal dialog blocks input to the first window, so these keys arrive through another window
    // than the one used so far.
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    typeInto(dialog, "42");
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(delivered, QStringList({"4711", "42"}));

    listener.release();
    // With the Enter below this would be a complete barcode for a listener still at work.
    typeInto(dialog, "7");
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(delivered.size(), 2) << "a released listener sees nothing";
}

} // namespace
} // namespace tavrin::test
