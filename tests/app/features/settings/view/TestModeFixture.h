/*
 * Builds a signed-in terminal on top of `SyncFixture` and drives its settings dialog through real
 * mouse clicks. SetUp fills the database, creates the auth and scanner state holders and shows the
 * window; a test then calls `openSettings` and reaches the widgets by object name with `find`,
 * `dialog` and `pin`. Those lookups see the present state only, so a step that finishes later has
 * to be awaited with `waitFor`. Results are read from three places: the banners on screen, the
 * tables, and a fresh preferences store loaded from disk.
 */
#pragma once

// A signed-in terminal with a downloaded catalogue (the synchronization tests' fixture), its two state
// holders, and the settings dialog with its test-mode section in a kiosk-sized window.

#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "SyncFixture.h"
#include "WidgetPng.h"
#include "app/features/settings/view/SettingsDialog.h"
#include "app/features/settings/view/TestModePinDialog.h"
#include "app/features/settings/view/TestModeSection.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/dialogs/CustomKeyboardDialog.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"
#include "core/features/auth/AuthCubit.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/AuthService.h"

#include <QFile>
#include <QTest>
#include <QVBoxLayout>

namespace tavrin::test {

class TestModeFixture : public SyncFixture {
protected:
    static constexpr const char* kAccessCode = "241508362";

    void SetUp() override {
        SyncFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would go on with a half-built base.
        if (HasFatalFailure()) {
            return;
        }
        downloadEverything();
        FontLoader::loadEmbeddedFonts();
        auth = std::make_unique<AuthService>(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        cubit = std::make_unique<AuthCubit>(*auth, *cache, *db, *sync);
        cubit->checkAuthStatus();
        scanner = std::make_unique<ScannerCubit>(*db, *cache, *sync, scheduler);
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->setStyleSheet(AppTheme::styleSheet(AppTheme::lightTheme()));
        // A light stand-in for the kiosk screen behind the dialogs.
        window->setAutoFillBackground(true);
        // `palette()` gives a copy, so the changed colour counts only once it is set back on the
        // window.
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0xFFF1F5F9));
        window->setPalette(palette);
        // `touch` requires `isVisible()`, which is false for every child as long as the window is
        // not shown.
        window->show();
    }
    void TearDown() override {
        // The widgets go first, while the scanner and the cubit that the settings dialog was
        // opened with still exist.
        window.reset();
        scanner.reset();
        // Null when SetUp returned early.
        if (cubit) {
            cubit->close();
        }
    }

    // Opens the settings dialog on `store` (the terminal's own preferences unless a restart is played).
    OverlayDialog* openSettings(CacheManager* store = nullptr) {
        settings = SettingsDialog::open(
            window.get(), *scanner, {store ? *store : *cache, *cubit, *db, QString::fromLatin1(kAccessCode)});
        return settings;
    }
    // Null before `openSettings` and once the dialog has been deleted.
    TestModeSection* section() const { return settings ? settings->findChild<TestModeSection*>() : nullptr; }
    bool settingsOpen() const { return settings && settings->isOpen(); }

    // A failed assertion here ends only this function; the calling test carries on.
    void touch(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    template <typename T = QWidget> T* find(const QString& name) const { return window->findChild<T*>(name); }
    // The open dialog of that name, the topmost if several.
    OverlayDialog* dialog(const QString& name) const {
        // Walked from the back, where the topmost dialog is; one that is still listed but no
        // longer open is skipped.
        const QList<OverlayDialog*> open = OverlayHost::of(window.get())->dialogs();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if ((*it)->objectName() == name && (*it)->isOpen()) {
                return *it;
            }
        }
        return nullptr;
    }
    // Runs the event loop for up to 20 seconds and returns false on timeout, so callers must check
    // the result.
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }
    bool waitForDialog(const QString& name) {
        return waitFor([&] { return dialog(name) != nullptr; });
    }

    TestModePinDialog* pin() const {
        OverlayDialog* open = dialog(QStringLiteral("testModePinDialog"));
        return open ? open->findChild<TestModePinDialog*>() : nullptr;
    }
    // Touches the keypad keys: digits, "." and ⌫ / C / ✓ written as "<", "C", "=".
    void typeOnPin(const QString& keys) {
        // Digits are not in the table and fall back to themselves: "7" gives keypadKey_7, "<"
        // gives keypadKey_backspace.
        static const QHash<QChar, QString> names = {
            {'.', "dot"}, {'<', "backspace"}, {'C', "clear"}, {'=', "submit"}};
        for (const QChar key : keys) {
            // The dialog is looked up again for each key and must be open each time, so a "=" that
            // closes it has to come last.
            touch(pin()->dialog()->findChild<QWidget*>("keypadKey_" + names.value(key, QString(key))));
        }
    }
    void touchSwitch() { touch(find(QStringLiteral("testModeRowSwitch"))); }
    bool entriesShown() const { return find(QStringLiteral("testModeEntries"))->isVisible(); }

    // Messages of the banners now shown, with their colours.
    QList<std::pair<QString, QColor>> notices() const {
        QList<std::pair<QString, QColor>> shown;
        for (QWidget* banner : OverlayHost::of(window.get())->banners()) {
            auto* bar = qobject_cast<TopSnackbarBar*>(banner);
            // The banner may be the bar itself or a wrapper around it.
            bar = bar ? bar : banner->findChild<TopSnackbarBar*>();
            if (bar) {
                shown.append({bar->message(), bar->color()});
            }
        }
        return shown;
    }

    // What a restart would find in the preferences file.
    std::unique_ptr<CacheManager> restartedPreferences() {
        auto stored = std::make_unique<CacheManager>(home.filePath("prefs"));
        awaitTask(stored->init());
        return stored;
    }
    qint64 rowsInAllTables() {
        // The sum is 0 only when each of these four tables is empty.
        return scalar(
            "SELECT (SELECT COUNT(*) FROM sys_items) + (SELECT COUNT(*) FROM sys_items_altbirimler) + "
            "(SELECT COUNT(*) FROM sys_parametreler) + (SELECT COUNT(*) FROM sys_sync)");
    }
    void screenshot(const QString& name) {
        ASSERT_TRUE(renderWidgetToPng(*window, screenshotDir() + "/" + name));
    }

    ScopedManualScheduler clock;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<AuthCubit> cubit;
    std::unique_ptr<ScannerCubit> scanner;
    std::unique_ptr<QWidget> window;
    // Becomes null by itself when the dialog is deleted, which makes `settingsOpen` answer false.
    QPointer<OverlayDialog> settings;
};

} // namespace tavrin::test
