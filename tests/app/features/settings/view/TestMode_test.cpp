// Test mode behind the access code: the PIN dialog's keys, its answers, and the flag that outlives the
// dialog and a restart.

#include "TestModeFixture.h"
#include "app/features/database_viewer/view/DatabaseViewerView.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/IconButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace tavrin::test {
namespace {

class TestModeTest : public TestModeFixture {
protected:
    // Raw bytes, to compare the file before and after; a file that cannot be opened reads as
    // empty.
    QByteArray storedPreferencesFile() {
        QFile stored(home.filePath("prefs/preferences.json"));
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }
};

const QColor kRed(0xFFEF4444);
const QColor kIndigo(0xFF6366F1);
// Text and colour together, in the form `notices` returns, so a right message in the wrong colour
// does not match.
const std::pair<QString, QColor> kWrongPin{QStringLiteral("Hatalı PIN!"), kRed};
const std::pair<QString, QColor> kActivated{QStringLiteral("Test modu başarıyla aktif edildi."), kIndigo};

// Runs each key sequence against a newly opened settings dialog in the same window, so every round
// has to clear away its dialogs, banners and stored flag for the next one.
TEST_F(TestModeTest, PinDialogKeysAndAnswers) {
    struct Case {
        const char* name;
        QString keys;   // see typeOnPin; "x" touches the close button
        bool staysOpen; // the PIN dialog is still open afterwards, showing `text`
        QString text;
        int wrongNotices; // "Hatalı PIN!" shown
        bool testModeOn;
    };
    // In the second case the first "=" submits eight digits and earns one "Hatalı PIN!"; the entry
    // stays, so the added "2" completes the code and the second "=" is accepted. In "<12<" the
    // first backspace finds nothing to delete and the last one turns "12" into "1".
    const QList<Case> cases = {
        {"wrong code", "1234=", true, "1234", 1, false},
        {"last digit missing, then added", "24150836=2=", false, {}, 1, true},
        {"trailing dot", "241508362.=", true, "241508362.", 1, false},
        {"close button answers no", "2415x", false, {}, 0, false},
        {"backspace on empty, then on text", "<12<", true, "1", 0, false},
        {"C empties", "123C", true, "", 0, false},
        {"the code after a clear", "99C241508362=", false, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted code in an earlier case left the flag on; the dialog would then open with
        // its entries already shown.
        ASSERT_TRUE(awaitTask(cache->saveIsTestMode(false)));
        // Taken after the write above, so any later difference comes from the PIN dialog.
        const QByteArray before = storedPreferencesFile();
        openSettings();
        ASSERT_FALSE(entriesShown());
        touchSwitch();
        ASSERT_TRUE(waitFor([&] { return pin() != nullptr; }));
        EXPECT_FALSE(section()->isTestMode()) << "nothing changes before the code";
        // Kept as a guarded pointer because `pin()` stops finding the dialog once it closes, and
        // the dialog may be deleted.
        const QPointer<CustomKeyboardDialog> pinDialog = pin()->dialog();
        EXPECT_EQ(find<QLabel>("keyboardDialogTitle")->text(), "Test Modu Aktivasyonu");
        EXPECT_EQ(pin()->field()->editor()->placeholderText(), "PIN Giriniz");
        for (const QChar key : c.keys) {
            // "x" has no keypad key, so it is handled here and the rest goes to `typeOnPin` one
            // key at a time.
            key == 'x' ? touch(pin()->dialog()->closeButton()) : typeOnPin(QString(key));
        }
        if (c.staysOpen) {
            ASSERT_TRUE(pinDialog && pinDialog->isOpen());
            EXPECT_EQ(pin()->text(), c.text);
        } else {
            ASSERT_TRUE(waitFor([&] { return pin() == nullptr; }));
        }
        if (c.testModeOn) {
            // The notice follows the flag's write.
            ASSERT_TRUE(waitFor([&] { return notices().contains(kActivated); }));
        }
        EXPECT_EQ(section()->isTestMode(), c.testModeOn);
        EXPECT_EQ(entriesShown(), c.testModeOn);
        // Both banners can be up together: the manual clock has not moved, so the second case
        // still shows its wrong-code notice beside the activation.
        EXPECT_EQ(notices().count(kWrongPin), c.wrongNotices);
        EXPECT_EQ(notices().count(kActivated), c.testModeOn ? 1 : 0);
        EXPECT_EQ(restartedPreferences()->getIsTestMode(), c.testModeOn);
        // Comparing the whole file is stricter than reading the flag, as it also catches a rewrite
        // that changes some other setting.
        if (!c.testModeOn) {
            EXPECT_EQ(storedPreferencesFile(), before) << "nothing is stored without the code";
        }
        if (pinDialog) {
            // A touch beside the PIN dialog never ends the entry.
            QTest::mouseClick(pinDialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_TRUE(pinDialog->isOpen());
            // Closed by hand so that `pin()` in the next round cannot find this one.
            pinDialog->close();
        }
        settings->close();
        // Moves the manual clock, not real time; banners left over would be counted in the next
        // case.
        clock->advance(std::chrono::seconds(3)); // the banners go
    }
}

// Follows one entry through hidden, shown and hidden again, adding a digit while it is readable.
// `displayText()` changes with the eye, while `text()` keeps the real digits throughout.
TEST_F(TestModeTest, EyeShowsAndHidesTheDigitsWithoutChangingThem) {
    openSettings();
    touchSwitch();
    ASSERT_TRUE(waitFor([&] { return pin() != nullptr; }));
    typeOnPin("2415");
    const QString bullets(4, CustomKeypadTextField::kObscuringCharacter);
    EXPECT_EQ(pin()->field()->displayText(), bullets);
    clock->advance(std::chrono::milliseconds(200)); // the keys' pressed look
    screenshot("testmode-pin.png");
    auto* eye = qobject_cast<IconButton*>(pin()->eyeButton());
    // The icon tells the present state, not what a touch would do: crossed out while the digits
    // are hidden.
    EXPECT_EQ(eye->look().icon, tavrin::icons::visibilityOff);
    touch(eye);
    EXPECT_EQ(pin()->field()->displayText(), "2415");
    EXPECT_EQ(eye->look().icon, tavrin::icons::visibility);
    typeOnPin("0");
    touch(eye);
    EXPECT_EQ(pin()->field()->displayText(), QString(5, CustomKeypadTextField::kObscuringCharacter));
    EXPECT_EQ(pin()->text(), "24150");
}

TEST_F(TestModeTest, FlagSurvivesARestartAndTurningItOffAsksNothing) {
    openSettings();
    touchSwitch();
    ASSERT_TRUE(waitFor([&] { return pin() != nullptr; }));
    typeOnPin(QString(kAccessCode) + "=");
    // The notice comes after the flag is written, so from here on the file can be read as a
    // restart would.
    ASSERT_TRUE(waitFor([&] { return notices().contains(kActivated); }));
    settings->close();

    // A restart: a new preferences store read from disk, a new dialog.
    auto restarted = restartedPreferences();
    // The dialog gets the store just read from disk instead of `cache`, so the flag it shows can
    // only come from the file.
    openSettings(restarted.get());
    EXPECT_TRUE(section()->isTestMode());
    EXPECT_TRUE(entriesShown());
    QScrollBar* column = qobject_cast<SettingsDialog*>(settings.data())->scrollArea()->verticalScrollBar();
    column->setValue(column->maximum());
    screenshot("testmode-section-on.png");

    // The viewer opens over the settings dialog and closes back to it.
    touch(find(QStringLiteral("databaseViewerEntry")));
    auto* viewer = qobject_cast<DatabaseViewerView*>(dialog(QStringLiteral("databaseViewer")));
    ASSERT_NE(viewer, nullptr);
    viewer->close();
    EXPECT_TRUE(settingsOpen());

    // Turning it off leaves what is under the finger where it was: the switch, and the chips above it.
    column->setValue(column->maximum());
    // Lets pending layout and scrolling settle before the places are measured.
    QCoreApplication::processEvents();
    auto placeOf = [&](const char* name) {
        // Window coordinates, so a shift shows up whether the layout or the scroll position caused
        // it.
        return find(QLatin1String(name))->mapTo(window.get(), QPoint());
    };
    // Measured at the very bottom of the column, the hardest spot: if hiding the entries made the
    // column shorter, the scroll bar's maximum would drop and everything on screen would move.
    const QPoint switchBefore = placeOf("testModeRowSwitch");
    const QPoint chipBefore = placeOf("timeoutChip_60");
    touchSwitch();
    QCoreApplication::processEvents();
    EXPECT_EQ(placeOf("testModeRowSwitch"), switchBefore);
    EXPECT_EQ(placeOf("timeoutChip_60"), chipBefore);
    EXPECT_FALSE(entriesShown()) << "hidden at once, before the write";
    EXPECT_EQ(pin(), nullptr);
    // Each poll loads the file anew, so this waits for the write itself and not for the dialog's
    // own state.
    ASSERT_TRUE(waitFor([&] { return !restartedPreferences()->getIsTestMode(); }));
    // The one notice left is from the activation above; the clock was not advanced, so it is still
    // up.
    EXPECT_EQ(notices().count(kActivated), 1) << "no notice for turning it off";
}

} // namespace
} // namespace tavrin::test
