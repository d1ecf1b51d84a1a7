/*
 * Checks the on-screen letter keyboard at two levels: the static layout and letter functions on
 * plain values, then a real widget driven by simulated clicks. In the fixture the keyboard's three
 * callbacks all append to one string list, so a test sees both what the clicks sent and in which
 * order. Caps lock and the symbols page are state inside the widget that changes what later clicks
 * send, so the order of presses within a test matters.
 */
#include "app/theme/FontLoader.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keys/TouchKey.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using Keyboard = CustomLetterKeypadStandalone;

TEST(CustomLetterKeypadStandalone, UnitWidthArithmetic) {
    const Keyboard::Layout l = Keyboard::layoutFor(655, 60);
    // 655 is 12 keys of 50 plus 11 gaps of 5. The ten digits share the same width with gaps of 6:
    // (655 - 54) / 10 = 60.1.
    EXPECT_DOUBLE_EQ(l.unit, 50);
    EXPECT_NEAR(l.digits[0].width(), 60.1, 1e-9);
    EXPECT_NEAR(l.digits.last().right(), 655, 1e-9);
    EXPECT_NEAR(l.backspace.width(), 110, 1e-9);
    EXPECT_NEAR(l.space.width(), 275, 1e-9);
    EXPECT_NEAR(l.capsLock.width(), 75, 1e-9);
    EXPECT_NEAR(l.submit.width(), 125, 1e-9);
    // Row 1 fills the width; the shorter rows are centred.
    EXPECT_NEAR(l.rows[0].first().left(), 0, 1e-9);
    EXPECT_NEAR(l.rows[0].last().right(), 655, 1e-9);
    // A left edge equal to the space that remains on the right means the row is centred.
    EXPECT_NEAR(l.rows[1].first().left(), 655 - l.rows[1].last().right(), 1e-9);
    // The third row is centred together with the backspace key, so its right end is backspace and
    // not the last letter.
    EXPECT_NEAR(l.rows[2].first().left(), 655 - l.backspace.right(), 1e-9);
    EXPECT_NEAR(l.capsLock.left(), 655 - l.submit.right(), 1e-9);
    EXPECT_EQ(l.rows[0].size(), 12);
    EXPECT_EQ(l.rows[1].size(), 11);
    EXPECT_EQ(l.rows[2].size(), 9);
    EXPECT_NEAR(l.submit.bottom(), 5 * 60 + 4 * 6, 1e-9);
}

TEST(CustomLetterKeypadStandalone, TurkishUpperCase) {
    const QList<std::tuple<QString, bool, QString>> cases = {
        {"i", true, "İ"}, {"ı", true, "I"}, {"ğ", true, "Ğ"}, {"ü", true, "Ü"},  {"ş", true, "Ş"},
        {"ö", true, "Ö"}, {"ç", true, "Ç"}, {"q", true, "Q"}, {"i", false, "i"}, {"ı", false, "ı"},
    };
    for (const auto& [letter, caps, expected] : cases) {
        EXPECT_EQ(Keyboard::getLetter(letter, caps), expected) << letter.toStdString() << caps;
    }
}

class LetterKeyboardKeys : public ::testing::Test {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        keyboard = std::make_unique<Keyboard>(Keyboard::Actions{[this](QString s) { sent << s; },
                                                                [this] { sent << "<back>"; },
                                                                [this] {
                                                                    sent << "<submit>";
                                                                }},
                                              "Boşluk", "Sorgula", 60);
        keyboard->resize(671, 356);
        keyboard->show();
    }
    void press(const QString& name) {
        auto* key = keyboard->findChild<TouchKey*>(name);
        // A fatal assertion returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_NE(key, nullptr) << name.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
    }
    void pressLabel(const QString& label) {
        TouchKey* key = keyboard->key(label);
        ASSERT_NE(key, nullptr) << label.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
    }

    // Declared before the keyboard so that it is destroyed after it, since the callbacks append to
    // it.
    QStringList sent;
    std::unique_ptr<Keyboard> keyboard;
};

TEST_F(LetterKeyboardKeys, CapsLockStaysOnAndFollowsTurkishRules) {
    pressLabel("i");
    pressLabel("ı");
    press("letterKeyboardCapsLock");
    pressLabel("İ");
    pressLabel("I");
    pressLabel("Q"); // still upper case: a lock, not a shift
    EXPECT_EQ(sent, QStringList({"i", "ı", "İ", "I", "Q"}));
    // Key names count row and column from 0: 0_7 is the dotless ı key, and 1_10, the last of the
    // 11 keys in the second row, is the dotted one.
    EXPECT_EQ(keyboard->findChild<TouchKey*>("letterKeyboardKey_0_7")->text(), "I");

    // Symbols ignore caps lock; back on the letters the capitals return.
    press("letterKeyboardPage");
    EXPECT_EQ(keyboard->findChild<TouchKey*>("letterKeyboardPage")->text(), "ABC");
    EXPECT_EQ(keyboard->findChild<TouchKey*>("letterKeyboardKey_0_0")->text(), "@");
    press("letterKeyboardKey_1_2");
    press("letterKeyboardPage");
    EXPECT_EQ(keyboard->findChild<TouchKey*>("letterKeyboardKey_1_10")->text(), "İ");
    // The page key was pressed after the symbol, so this also shows that switching pages sends
    // nothing.
    EXPECT_EQ(sent.last(), "\"");
}

TEST_F(LetterKeyboardKeys, DigitsSpaceBackspaceAndSubmit) {
    // Caps lock is on to show that it changes neither digits nor space, and its own press must not
    // appear in the list.
    press("letterKeyboardCapsLock");
    press("letterKeyboardDigit_1");
    press("letterKeyboardDigit_0");
    press("letterKeyboardSpace");
    press("letterKeyboardBackspace");
    press("letterKeyboardSubmit");
    EXPECT_EQ(sent, QStringList({"1", "0", " ", "<back>", "<submit>"}));
    EXPECT_EQ(keyboard->findChild<TouchKey*>("letterKeyboardSpace")->text(), "Boşluk");
}

TEST_F(LetterKeyboardKeys, NewlyShownStartsInLowerCaseLetters) {
    press("letterKeyboardCapsLock");
    press("letterKeyboardPage");
    keyboard->hide();
    keyboard->show();
    EXPECT_FALSE(keyboard->capsLock());
    EXPECT_FALSE(keyboard->specialChars());
    EXPECT_EQ(keyboard->findChild<TouchKey*>("letterKeyboardKey_0_0")->text(), "q");
}

} // namespace
} // namespace tavrin
