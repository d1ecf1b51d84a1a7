// The settings dialog over a kiosk screen on its own preferences, database, state holders and manual clock.

#include "../../scanner/view/ScannerViewFixture.h"
#include "SoundRecorder.h"
#include "WidgetPng.h"
#include "app/features/database_viewer/view/DatabaseViewerView.h"
#include "app/features/scanner/view/CrossFadeStack.h"
#include "app/features/settings/view/SettingsDialog.h"
#include "app/features/settings/view/SettingsSwitchRow.h"
#include "app/features/settings/view/SettingsSyncSection.h"
#include "app/features/settings/view/SyncProgressBar.h"
#include "app/features/settings/view/TimeoutChips.h"
#include "app/features/settings/view/ToggleSwitch.h"
#include "app/main/AuthGate.h"
#include "app/main/KioskAdministration.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/AuthService.h"
#include "core/utils/BuildVersion.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <vector>

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;

// Adds sign-in and the settings dialog to the scanner fixture, whose cache, database,
// synchronisation, cubit and clock it shares. Tests open the dialog with openDialog(), work it by
// object name through find() and tap(), and then check both what is drawn and what the cache
// holds. The gate stays empty here unless a derived test fills it; once it does, the lookups
// search the gate instead of the plain view.
class SettingsDialogTest : public ScannerViewFixture {
protected:
    // The base comes first, since it makes the objects used below. The token and the branch are
    // stored before the status check, so that the check finds a signed-in terminal.
    void SetUp() override {
        ScannerViewFixture::SetUp();
        awaitTask(cache->saveToken(QStringLiteral("t")));
        awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Gıda Market A.Ş."), 3,
                                          QStringLiteral("Kadıköy Şubesi")));
        authService = std::make_unique<AuthService>(*base, *cache);
        auth = std::make_unique<AuthCubit>(*authService, *cache, *db, *sync);
        auth->checkAuthStatus();
    }
    void TearDown() override {
        // The gate goes before the base is torn down, because the kiosk inside it refers to the
        // base's cubit, cache and clock.
        gate.reset();
        ScannerViewFixture::TearDown();
    }

    // The last value is the access code that the sign-out tests type on the keypad.
    SettingsDialog::Services services() { return {*cache, *auth, *db, QStringLiteral("241508362")}; }
    // Opens the scanner view on first use and keeps it afterwards, so a test that needs another
    // window size calls open() itself beforehand. The dialog may be deleted once it closes; tests
    // that look at it later hold it in a QPointer.
    SettingsDialog* openDialog() {
        if (!view) {
            open();
        }
        return SettingsDialog::open(view.get(), *cubit, services());
    }
    // A control of the window by its name.
    QWidget* window() const { return gate ? static_cast<QWidget*>(gate.get()) : view.get(); }
    // Searches the whole window, not just the dialog, and gives null when nothing matches. A name
    // used in two places needs a search from a narrower parent, as the keypad tests do.
    template <typename T = QWidget> T* find(const QString& name) const {
        return window()->findChild<T*>(name);
    }
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // line. The click lands in the middle of the control.
    void tap(const QString& name) const {
        QWidget* control = find(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Which chips look selected, by their value.
    QList<int> checkedChips() const {
        // Needs an open dialog, as each choice is expected to have its chip. The result is a list
        // so that two chips selected at once would be noticed, and it is empty when the stored
        // value is none of the choices.
        QList<int> out;
        for (const auto& choice : TimeoutChips::choices()) {
            if (find<QPushButton>(TimeoutChips::chipName(choice.seconds))->isChecked()) {
                out << choice.seconds;
            }
        }
        return out;
    }
    QList<TopSnackbarBar*> banners() const {
        QList<TopSnackbarBar*> out;
        for (QWidget* banner : OverlayHost::of(window())->banners()) {
            // A banner of another type becomes a null entry instead of being dropped, so the count
            // still matches the host's.
            out << qobject_cast<TopSnackbarBar*>(banner);
        }
        return out;
    }
    // Lets the dialog's completion resume its waiter.
    static void settle() { QCoreApplication::processEvents(); }

    std::unique_ptr<AuthService> authService;
    std::unique_ptr<AuthCubit> auth;
    std::unique_ptr<AuthGate> gate;
};

// Each change is checked twice, on the control and in the cache, because it has to be stored on
// the touch itself and not when the dialog closes. Two searches, one before and one after the
// changes, show that the running kiosk picks them up without the dialog being closed.
TEST_F(SettingsDialogTest, ChangesAreStoredAtOnceAndRuleTheNextScanWhileTheDialogIsOpen) {
    SoundRecorder sounds;
    QPointer<SettingsDialog> dialog = openDialog();
    EXPECT_EQ(checkedChips(), QList<int>{8}) << "nothing stored: the recommended time-out";
    EXPECT_TRUE(find<ToggleSwitch>("soundRowSwitch")->isOn());

    // The hardware scanner is ignored under an operator's dialog; a search started meanwhile (the docked
    // keypad's on a wide screen, one running when the dialog opened) still follows the settings.
    awaitTask(cubit->searchBarcode("111"));
    waitFor(ScannerStatus::found);
    EXPECT_EQ(sounds.played, QStringList{"click"});

    tap("soundRowSwitch");
    EXPECT_FALSE(find<ToggleSwitch>("soundRowSwitch")->isOn());
    EXPECT_FALSE(cache->getSettings().soundEnabled());
    tap(TimeoutChips::chipName(0));
    EXPECT_EQ(checkedChips(), QList<int>{0});
    EXPECT_EQ(cache->getSettings().timeoutSeconds(), 0);
    EXPECT_EQ(cache->getSettings().apiMode(), AppSettingsModel::defaultApiMode()) << "carried over";

    // The first search has already left a found state in the list. Waiting from this index on
    // keeps that one from being taken for the result of the second search.
    const size_t before = seen.size();
    awaitTask(cubit->searchBarcode("222"));
    waitFor(ScannerStatus::found, before);
    EXPECT_EQ(sounds.played, QStringList{"click"}) << "the beep is off from this scan on";
    // Two minutes on the manual clock, twice the 60-second choice, pass without real waiting. The
    // product of the second search must still be there afterwards.
    clock->advance(120s);
    EXPECT_EQ(cubit->state().status(), ScannerStatus::found) << "Süresiz: no countdown";
    EXPECT_EQ(cubit->state().product()->barkod(), "222");
    ASSERT_TRUE(dialog && dialog->isOpen());

    // The selected chip again: written again, shown the same.
    tap(TimeoutChips::chipName(0));
    EXPECT_EQ(checkedChips(), QList<int>{0});
    EXPECT_EQ(cache->getSettings().timeoutSeconds(), 0);
    // A touch anywhere on the beep row turns it back on.
    QTest::mouseClick(find("soundRowTitle"), Qt::LeftButton);
    EXPECT_TRUE(cache->getSettings().soundEnabled());
}

TEST_F(SettingsDialogTest, TheDialogOpensOnTheStoredSettings) {
    struct Case {
        std::optional<AppSettingsModel> stored;
        QList<int> checked;
        bool sound;
    };
    // The case without stored settings has to come first: nothing clears the store between rounds,
    // so a later place would find the settings of the round before.
    const Case cases[] = {
        {std::nullopt, {8}, true},
        {AppSettingsModel(30, false, QStringLiteral("vexa")), {30}, false},
        {AppSettingsModel(20, true, QStringLiteral("vexa")), {}, true}, // none of the five: nothing selected
    };
    open();
    for (const Case& c : cases) {
        if (c.stored) {
            awaitTask(cache->saveSettings(*c.stored));
        }
        SettingsDialog* dialog = openDialog();
        EXPECT_EQ(checkedChips(), c.checked);
        // For 20 seconds the chips report no selection at all, rather than the nearest choice or
        // the default.
        EXPECT_EQ(dialog->timeoutChips()->selected().has_value(), !c.checked.isEmpty());
        EXPECT_EQ(find<ToggleSwitch>("soundRowSwitch")->isOn(), c.sound);
        dialog->close();
        // close() leaves the deletion to a later event, and processing ordinary events does not
        // carry out such deletions. Sending them here makes sure that the next round's lookups by
        // name cannot find the controls of the old dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsDialogTest, KaydetClosesAndConfirmsWithoutWriting) {
    QPointer<SettingsDialog> dialog = openDialog();
    // Held as a value of its own, so it can still be asked after the dialog has closed.
    const SettingsDialog::Completion completion = dialog->completion();
    // Changes the store behind the open dialog, which was opened with the default of 8. If the
    // save button wrote the dialog's own values back, the 15 would be lost, and the last line of
    // the test would notice.
    awaitTask(cache->saveSettings(AppSettingsModel(15, true, QStringLiteral("vexa"))));
    tap("settingsSaveButton");
    EXPECT_TRUE(QTest::qWaitFor([&] { return completion.isComplete(); }));
    EXPECT_TRUE(OverlayHost::of(view.get())->dialogs().isEmpty());
    const QList<TopSnackbarBar*> shown = banners();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->message(), "Ayarlar başarıyla kaydedildi.");
    EXPECT_EQ(shown[0]->color(), QColor(0xFF388E3C));
    EXPECT_EQ(shown[0]->icon(), icons::checkCircleOutline);
    EXPECT_EQ(cache->getSettings().timeoutSeconds(), 15) << "the dialog's own copy is not written back";
}

// A preferences file that cannot be replaced (a full disk does the same): the change is said not to be
// saved, at once and on "Kaydet", which then leaves the dialog open instead of confirming.
TEST_F(SettingsDialogTest, AChangeThatDoesNotReachTheDiskIsNeverConfirmed) {
    QPointer<SettingsDialog> dialog = openDialog();
    const SettingsDialog::Completion completion = dialog->completion();
    const QString file = home.filePath(QStringLiteral("prefs/preferences.json"));
    ASSERT_TRUE(QFile::remove(file));
    // Puts a folder with a subfolder where the file was. A file cannot replace a folder that is
    // not empty, so each later write of the preferences fails.
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/blocked")));

    tap(TimeoutChips::chipName(30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banners().isEmpty(); }));
    EXPECT_EQ(banners().front()->message(), "Ayarlar kaydedilemedi: değişiklik diske yazılamadı.");
    EXPECT_EQ(banners().front()->icon(), icons::errorOutline);
    // The first refusal has already left a banner, so the second is recognised by the count going
    // up and not by its text, which is the same.
    const qsizetype before = banners().size();
    tap("settingsSaveButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return banners().size() > before; }));
    EXPECT_EQ(banners().back()->message(), "Ayarlar kaydedilemedi: değişiklik diske yazılamadı.");
    EXPECT_FALSE(completion.isComplete());
    // Looks at every banner, since a confirmation could also stand before or after the error.
    for (TopSnackbarBar* banner : banners()) {
        EXPECT_NE(banner->message(), "Ayarlar başarıyla kaydedildi.");
    }
    EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/settings_dialog_not_saved.png"));
}

// The database cannot be opened: the count is not shown as 0 but as unread, with the reason in red.
TEST_F(SettingsDialogTest, ADatabaseThatCannotBeReadIsSaidInsteadOfAZeroCount) {
    open();
    // The problem is put into a copy of the state and handed to the section directly, so the real
    // database stays readable. That lets the test go back to the cubit's own state below and
    // expect the line to vanish and the count of 2 to return.
    ScannerState failing = cubit->state().copyWith(
        {.databaseProblem = QStringLiteral("Ürün sayısı okunamadı: Veritabanı açılamadı: disk dolu")});
    SettingsDialog* dialog = openDialog();
    dialog->syncSection()->showState(failing);
    EXPECT_EQ(find<QLabel>("syncStatusLine")->text(), "Kayıtlı Ürün: okunamadı | Son: Henüz yapılmadı");
    auto* problem = find<QLabel>("syncDatabaseProblem");
    EXPECT_FALSE(problem->isHidden());
    EXPECT_EQ(problem->text(), "Ürün sayısı okunamadı: Veritabanı açılamadı: disk dolu");
    EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/settings_dialog_database_problem.png"));
    dialog->syncSection()->showState(cubit->state());
    EXPECT_TRUE(problem->isHidden());
    EXPECT_EQ(find<QLabel>("syncStatusLine")->text(), "Kayıtlı Ürün: 2 | Son: Henüz yapılmadı");
}

TEST_F(SettingsDialogTest, CloseButtonAndATouchBesideKeepTheChangeWithoutNotice) {
    SettingsDialog* dialog = openDialog();
    tap(TimeoutChips::chipName(15));
    const SettingsDialog::Completion closedByX = dialog->completion();
    tap("settingsCloseButton");
    EXPECT_TRUE(closedByX.isComplete());
    EXPECT_TRUE(banners().isEmpty());
    EXPECT_EQ(cache->getSettings().timeoutSeconds(), 15);
    // The dialog is closed now, so the hardware scanner is heard again. The time-out of the found
    // product shows that the 15 seconds reached the kiosk and not just the store.
    scan("111");
    waitFor(ScannerStatus::found);
    EXPECT_EQ(cubit->state().totalTimeout(), 15);

    dialog = openDialog();
    const SettingsDialog::Completion closedBeside = dialog->completion();
    tap(TimeoutChips::chipName(60));
    // The dialog's parent covers the area around it; a point 5 px from its corner lies beside the
    // dialog.
    QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5)); // the backdrop
    EXPECT_TRUE(closedBeside.isComplete());
    EXPECT_TRUE(banners().isEmpty());
    EXPECT_EQ(cache->getSettings().timeoutSeconds(), 60);
}

TEST_F(SettingsDialogTest, SyncSectionFollowsTheKioskHoldersRun) {
    SettingsDialog* dialog = openDialog();
    SettingsSyncSection* section = dialog->syncSection();
    auto* button = find<QPushButton>("syncNowButton");
    EXPECT_EQ(find<QLabel>("syncStatusLine")->text(), "Kayıtlı Ürün: 2 | Son: Henüz yapılmadı");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(section->buttonText(), "Şimdi Güncelle");
    EXPECT_TRUE(section->progressBar()->isHidden());

    // The fixture's back office does not answer: the run starts, fails and ends.
    tap("syncNowButton");
    // Read straight after the tap, without processing events: the run has to be marked as started
    // at once, so that the button is already disabled for a second touch.
    EXPECT_TRUE(cubit->state().isSyncing());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(section->buttonText(), "İndiriliyor...");
    EXPECT_FALSE(section->progressBar()->isHidden());
    EXPECT_TRUE(section->progressBar()->isIndeterminate()) << "a run that reported nothing yet";
    EXPECT_FALSE(section->progressText()->isHidden());
    EXPECT_EQ(section->progressText()->text(), cubit->state().syncProgressText().value_or(QString()));
    // The bar is driven by the manual clock, so its position stands still until the clock is moved
    // on, and any difference comes from these 200 ms.
    const qreal sweep = section->progressBar()->sweepPosition();
    clock->advance(200ms);
    EXPECT_NE(section->progressBar()->sweepPosition(), sweep) << "the indefinite bar moves";

    // The failing request runs in real time, which the manual clock does not shorten, hence the
    // generous limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cubit->state().isSyncing(); }, 30000));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(section->buttonText(), "Şimdi Güncelle");
    EXPECT_TRUE(section->progressBar()->isHidden());
    EXPECT_TRUE(section->progressText()->isHidden()) << "the result message goes with the bar";

    // The failed run keeps the last time and leaves its message on the dialog, until a completed run.
    EXPECT_EQ(find<QLabel>("syncStatusLine")->text(), "Kayıtlı Ürün: 2 | Son: Henüz yapılmadı");
    const std::optional<SyncFailure> failure = cache->getLastSyncFailure();
    ASSERT_TRUE(failure);
    // The failure kept in the store and the text in the state must be the same message. If the
    // state had no text at all, the comparison would fail too.
    EXPECT_EQ(failure->message, cubit->state().syncProgressText());
    QLabel* failureLine = find<QLabel>("syncFailureLine");
    EXPECT_FALSE(failureLine->isHidden());
    EXPECT_EQ(failureLine->text(),
              "Son hata: " + failure->time.toString("dd.MM.yyyy HH:mm") + " – " + failure->message);
    // Storing the time of a completed run takes the place of a real one here. The section does not
    // watch the store, so the failure line goes once the next state arrives.
    awaitTask(cache->saveLastSyncTime());
    cubit->resetToIdle(); // any new kiosk state redraws the section
    EXPECT_TRUE(failureLine->isHidden());
}

TEST_F(SettingsDialogTest, SyncSectionDrawsProgressAndTheLastRun) {
    SettingsDialog* dialog = openDialog();
    SettingsSyncSection* section = dialog->syncSection();
    // A state made by hand gives fixed numbers to draw, independent of the fixture's products and
    // of today's date. Day, month, hour and minute have one digit each, so the expected line also
    // proves the leading zeros.
    const ScannerState running =
        ScannerState().copyWith({.isSyncing = true,
                                 .syncProgressText = QStringLiteral("Ürünler (400/1000)"),
                                 .syncProgress = 0.4,
                                 .totalProductsInDb = 1234,
                                 .lastSyncTime = QDateTime({2026, 3, 4}, {9, 5})});
    section->showState(running);
    EXPECT_EQ(find<QLabel>("syncStatusLine")->text(), "Kayıtlı Ürün: 1234 | Son: 04.03.2026 09:05");
    SyncProgressBar* bar = section->progressBar();
    ASSERT_FALSE(bar->isIndeterminate());
    // Filled to 40 %: the accent colour left of the mark, the pale track right of it.
    const QImage image = bar->grab().toImage();
    const int y = image.height() / 2;
    // The samples lie at 35 and 45 percent, five to each side of the 40 percent mark, so rounding
    // or a soft edge at the mark cannot decide the result.
    EXPECT_EQ(image.pixelColor(int(image.width() * 0.35), y).rgb(), QColor(0xFF0284C7).rgb());
    EXPECT_NE(image.pixelColor(int(image.width() * 0.45), y).rgb(), QColor(0xFF0284C7).rgb());
    EXPECT_EQ(section->progressText()->palette().color(QPalette::WindowText), QColor(0xFF0284C7));

    // Both mean that no usable progress is known. NaN needs its own round because comparisons with
    // it are false, so a check such as "not above zero" and one such as "zero or below" treat it
    // differently.
    for (double none : {0.0, std::nan("")}) {
        section->showState(running.copyWith({.syncProgress = none}));
        EXPECT_TRUE(bar->isIndeterminate()) << none;
    }
}

TEST_F(SettingsDialogTest, InfoCardShowsADashForWhatIsNotStored) {
    struct Case {
        std::optional<QString> firma;
        std::optional<qint64> subeId;
        std::optional<QString> sube;
        QString firmaLine;
        QString subeLine;
    };
    // Each value can be missing without the others. A name without a number and a number without a
    // name both occur, so one dash must not hide the part that is known.
    const Case cases[] = {
        {"Tavrin Gıda", 3, "Kadıköy", "Firma: Tavrin Gıda", "Şube: Kadıköy (ID: 3)"},
        {"Tavrin Gıda", std::nullopt, std::nullopt, "Firma: Tavrin Gıda", "Şube: - (ID: -)"},
        {std::nullopt, 7, std::nullopt, "Firma: -", "Şube: - (ID: 7)"},
        {std::nullopt, std::nullopt, "Kadıköy", "Firma: -", "Şube: Kadıköy (ID: -)"},
    };
    open();
    for (const Case& c : cases) {
        // Removes what SetUp and the round before have stored, so that a missing value is really
        // absent and not an older one still in place.
        ASSERT_TRUE(awaitTask(cache->deleteAll()));
        awaitTask(cache->saveFirmaAndSube(1, c.firma, c.subeId, c.sube));
        SettingsDialog* dialog = openDialog();
        EXPECT_EQ(find<QLabel>("settingsFirmaLine")->text(), c.firmaLine);
        EXPECT_EQ(find<QLabel>("settingsSubeLine")->text(), c.subeLine);
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The row asks for the opposite of what it shows and leaves its own state alone. Off asks for true
// and stays off; after the owner's setOn(true), the next touch asks for false and the row stays
// on. The list also shows that one touch makes one request, whether it lands on the switch or on
// the row.
TEST(SettingsSwitchRow, ATouchOnlyAsksTheOwnerDecides) {
    SettingsSwitchRow row(QStringLiteral("Test Modu"), QColor(0xFF6366F1), QStringLiteral("row"));
    row.resize(400, 56);
    QList<bool> asked;
    QObject::connect(&row, &SettingsSwitchRow::toggleRequested, [&](bool on) { asked << on; });
    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    EXPECT_EQ(asked, QList<bool>{true});
    EXPECT_FALSE(row.isOn()) << "refused (no answer): the switch stays where it was";
    row.setOn(true);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 28)); // the title side of the row
    EXPECT_EQ(asked, (QList<bool>{true, false}));
    EXPECT_TRUE(row.isOn());
}

// The kiosk as the application makes it: behind the screen gate, with the gear and the badge wired.
class SettingsWiringTest : public SettingsDialogTest {
protected:
    // Builds both screens through factories, as the gate decides which one it needs. The sign-in
    // screen is an empty widget with a name by which the tests can recognise it. The kiosk comes
    // up at once because SetUp has already checked the sign-in.
    void openGate() {
        gate = std::make_unique<AuthGate>(
            *auth,
            [] {
                auto* signIn = new QWidget;
                signIn->setObjectName(QStringLiteral("signInScreen"));
                return signIn;
            },
            [this] {
                auto* kiosk = new ScannerView(*cubit, *cache, *clock, [this] { return now; });
                connectKioskAdministration(*kiosk, *cubit, services());
                return kiosk;
            });
        gate->resize(1280, 800);
        gate->show();
        ASSERT_TRUE(gate->showsKiosk());
        // The company name reaches the state a little later than the screen; waiting for it keeps
        // a late state change from redrawing the header in the middle of a test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return cubit->state().firmaName().has_value(); }));
    }
    // The last dialog in the host's list is the one on top. Gives null when none is open or when
    // the top one is of another kind.
    SettingsDialog* openedDialog() const {
        const QList<OverlayDialog*> open = OverlayHost::of(gate.get())->dialogs();
        return open.isEmpty() ? nullptr : qobject_cast<SettingsDialog*>(open.back());
    }
};

TEST_F(SettingsWiringTest, GearOpensTheDialogAndClosingItRedrawsTheTestBadge) {
    openGate();
    auto* badge = find<QPushButton>("testModeBadge");
    EXPECT_TRUE(badge->isHidden());
    tap("settingsButton");
    SettingsDialog* dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isOpen());

    // Test mode switched on while the dialog is open (the test-mode section does this through the store).
    awaitTask(cache->saveIsTestMode(true));
    EXPECT_TRUE(badge->isHidden()) << "no clock tick, no new state: nothing redrew the header yet";
    // Closing the dialog is what makes the kiosk read the test mode again, so the badge appears
    // now although no scan or tick took place.
    tap("settingsCloseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !badge->isHidden(); }));

    tap("testModeBadge");
    const QList<OverlayDialog*> open = OverlayHost::of(gate.get())->dialogs();
    // One dialog in all: the settings dialog is gone, and the badge has opened the viewer in its
    // place.
    ASSERT_EQ(open.size(), 1);
    EXPECT_NE(qobject_cast<DatabaseViewerView*>(open[0]), nullptr);

    // And off again: the badge goes when the dialog closes.
    open[0]->close();
    tap("settingsButton");
    awaitTask(cache->saveIsTestMode(false));
    // The first change was shown after the close button; this one leaves by the save button, so
    // both ways out are seen to redraw the header.
    tap("settingsSaveButton");
    EXPECT_TRUE(QTest::qWaitFor([&] { return badge->isHidden(); }));
}

// Signing out wants a yes and then the access code on the keypad; every other way out of either leaves the
// terminal signed in and the settings dialog open.
TEST_F(SettingsWiringTest, SignOutAsksAndWantsTheAccessCode) {
    openGate();
    tap("settingsButton");
    QPointer<SettingsDialog> dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    auto pinTitle = [&] {
        // An absent keypad gives an empty title, so the comparison fails with a readable message
        // instead of following a null pointer.
        auto* title = find<QLabel>("keyboardDialogTitle");
        return title ? title->text() : QString();
    };
    // Keys of the keypad dialog on top (the kiosk's docked keypad has keys of the same names).
    auto typeCode = [&](const QString& keys) {
        for (const QChar key : keys) {
            // "=" in the key string stands for the submit key; any other character names its own
            // key.
            const QString name =
                QStringLiteral("keypadKey_") + (key == '=' ? QStringLiteral("submit") : QString(key));
            // The top dialog is looked up anew for each key, as a key press may change which
            // dialogs are open.
            QWidget* control = OverlayHost::of(gate.get())->dialogs().back()->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name.toStdString();
            QTest::mouseClick(control, Qt::LeftButton);
        }
    };
    // A way to back out, with the steps that lead there. Each must close whatever it opened,
    // because the next round starts again from the settings dialog.
    struct Refusal {
        const char* what;
        std::function<void()> steps;
    };
    const std::vector<Refusal> refusals = {
        {"İptal on the question",
         [&] {
             tap("signOutConfirmDialogCancel");
         }},
        {"× on the keypad",
         [&] {
             tap("signOutConfirmDialogConfirm");
             settle();
             EXPECT_EQ(pinTitle(), "Oturumu Kapat");
             tap("keyboardDialogClose");
         }},
        {"a wrong code",
         [&] {
             tap("signOutConfirmDialogConfirm");
             settle();
             // The code without its last digit, then submit: a correct beginning must not be
             // enough. The keypad stays open after the message, so it still has to be closed by
             // hand.
             typeCode("24150836=");
             EXPECT_EQ(banners().size(), 1);
             EXPECT_EQ(banners().value(0) ? banners()[0]->message() : QString(), "Hatalı PIN!");
             tap("keyboardDialogClose");
         }},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        tap("settingsLogoutButton");
        ASSERT_NE(find("signOutConfirmDialog"), nullptr);
        EXPECT_EQ(find<QLabel>("signOutConfirmDialogTitle")->text(), "Oturumu Kapat");
        refusal.steps();
        // A closed question or keypad lets the waiting sign-out go on only when events run.
        // Without this the checks below could pass before a wrong sign-out had its chance to
        // begin.
        settle();
        EXPECT_TRUE(dialog && dialog->isOpen());
        EXPECT_EQ(OverlayHost::of(gate.get())->dialogs().size(), 1) << "only the settings dialog is left";
        EXPECT_TRUE(cache->isLoggedIn());
        EXPECT_TRUE(gate->showsKiosk());
    }
}

// The order matters here: the settings dialog has to be closed before the signed-out state is
// announced, since the gate then replaces the kiosk that the dialog lies over.
TEST_F(SettingsWiringTest, SignOutWithTheCodeClosesTheDialogFirstThenTheSignInScreenFollows) {
    openGate();
    tap("settingsButton");
    QPointer<SettingsDialog> dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    tap(TimeoutChips::chipName(30));
    // Notes whether the dialog was open at the first signed-out state. It stays empty if no such
    // state arrives, and later ones do not overwrite it.
    std::optional<bool> dialogOpenAtSignOut;
    auth->listen(gate.get(), [&](const AuthState& state) {
        if (state.status() == AuthStatus::unauthenticated && !dialogOpenAtSignOut) {
            dialogOpenAtSignOut = dialog && dialog->isOpen();
        }
    });
    tap("settingsLogoutButton");
    tap("signOutConfirmDialogConfirm");
    settle();
    // The kiosk's docked keypad uses the same key names, so the keys are searched for in the top
    // dialog and not through tap().
    OverlayDialog* keypad = OverlayHost::of(gate.get())->dialogs().back();
    for (const QChar digit : QStringLiteral("241508362")) {
        QTest::mouseClick(keypad->findChild<QWidget*>(QStringLiteral("keypadKey_") + digit), Qt::LeftButton);
    }
    EXPECT_TRUE(cache->isLoggedIn()) << "nothing happens before ✓";
    QTest::mouseClick(keypad->findChild<QWidget*>(QStringLiteral("keypadKey_submit")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(!dialog || !dialog->isOpen()) << "closed at once";
    // Signing out takes a while longer than closing the dialog, so the change of screen is waited
    // for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gate->showsKiosk(); }, 10000));
    // An empty optional does not equal false, so this proves both that the signed-out state was
    // seen and that the dialog was closed by then.
    EXPECT_EQ(dialogOpenAtSignOut, false);
    EXPECT_EQ(gate->screen()->objectName(), "signInScreen");
    EXPECT_FALSE(cache->isLoggedIn());
    EXPECT_EQ(cache->getSettings().timeoutSeconds(), 30) << "signing out keeps the settings";
}

TEST_F(SettingsDialogTest, Screenshots) {
    awaitTask(cache->saveLastSyncTime());
    // Opened here at a fixed size, so that openDialog() finds a view and does not open one at the
    // default size.
    open({1280, 800});
    SettingsDialog* dialog = openDialog();
    // The screen below settles its first fade before the picture.
    clock->advance(CrossFadeStack::kDuration + CrossFadeStack::kFrame);
    // The version a service call asks for is the one the programs print.
    auto* version = dialog->findChild<QLabel*>(QStringLiteral("settingsVersionLine"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Sürüm: ") + QString::fromUtf8(buildVersion()));
    EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/settings_dialog_idle.png"));

    // The states drawn from here on are copies given to the section alone; no run is started and
    // the cubit keeps its idle state.
    dialog->syncSection()->showState(
        cubit->state().copyWith({.isSyncing = true,
                                 .syncProgressText = QStringLiteral("Ürünler indiriliyor... (400/1000)"),
                                 .syncProgress = 0.4}));
    EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/settings_dialog_syncing.png"));
    dialog->syncSection()->showState(
        cubit->state().copyWith({.isSyncing = true,
                                 .syncProgressText = QStringLiteral("Senkronizasyon başlatılıyor..."),
                                 .syncProgress = 0.0}));
    // Progress 0.0 shows the moving bar, and 300 ms on the manual clock bring it to the same place
    // in each picture.
    clock->advance(300ms);
    EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/settings_dialog_sync_starting.png"));

    awaitTask(cache->saveSyncFailure(QStringLiteral(
        "Ürün değişiklikleri sunucudan alınamadı (Internal Server Error); sonraki senkronizasyonda yeniden "
        "denenecek.")));
    // The stored failure is passed along with the idle state, since the failure line is drawn from
    // this second value.
    dialog->syncSection()->showState(cubit->state(), cache->getLastSyncFailure());
    EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/settings_sync_failure.png"));
    dialog->syncSection()->showState(cubit->state());

    // A small window: the title and bottom rows stay, the column scrolls.
    view->resize(800, 600);
    EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/settings_dialog_800x600.png"));
    // At 600 px of window height the dialog cannot reach its greatest height, so its content has
    // to scroll, which the visible scroll bar confirms.
    EXPECT_LT(dialog->height(), SettingsDialog::kMaxHeight);
    EXPECT_TRUE(dialog->scrollArea()->verticalScrollBar()->isVisible());
}

} // namespace
} // namespace tavrin::test
