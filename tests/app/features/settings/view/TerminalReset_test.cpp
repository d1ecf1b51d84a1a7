// The terminal reset from the settings dialog: with the server reachable, unreachable (keep everything, or
// wipe only this terminal), a local part that fails, and a reset in the middle of a synchronization.

#include "TestModeFixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <sqlite3.h>

namespace tavrin::test {
namespace {

const QColor kRed(0xFFEF4444);
const std::pair<QString, QColor> kWiped{QStringLiteral("Kullanıcı ve tüm veriler başarıyla sıfırlandı."),
                                        QColor(0xFF388E3C)};
const std::pair<QString, QColor> kWipedLocally{QStringLiteral("Yerel tablolar ve veriler temizlendi."),
                                               QColor(0xFFEF6C00)};
const QString kResetPath = QStringLiteral("op-Users/resetUser");

class TerminalResetTest : public TestModeFixture {
protected:
    void SetUp() override {
        TestModeFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(awaitTask(cache->saveIsTestMode(true)));
        ASSERT_GT(rowsInAllTables(), 400);
        openSettings();
    }

    void serverUnreachable() {
        FaultRule closed;
        closed.path = kResetPath;
        closed.remaining = 10;
        closed.action = FaultAction::Close;
        addFault(closed);
    }
    // The reset entry, then "Sıfırla" on the question.
    void startReset() {
        touch(find(QStringLiteral("resetTerminalEntry")));
        ASSERT_TRUE(waitForDialog(QStringLiteral("resetConfirmDialog")));
        touch(find(QStringLiteral("resetConfirmDialogConfirm")));
    }
    void startResetUntilTheOffer() {
        startReset();
        ASSERT_TRUE(waitForDialog(QStringLiteral("serverUnreachableDialog")));
        EXPECT_EQ(dialog(QStringLiteral("resetProgressDialog")), nullptr);
        EXPECT_EQ(find<QLabel>("serverUnreachableDialogTitle")->text(), "Sunucuya Bağlanılamadı");
        EXPECT_EQ(find<QLabel>("serverUnreachableDialogMessage")->text(),
                  "Sunucu sıfırlama servisine ulaşılamadı. Yine de bu cihazdaki yerel SQLite tablolarını ve "
                  "kullanıcı verilerini sıfırlamak istiyor musunuz?");
    }
    void expectWiped(const std::pair<QString, QColor>& notice) {
        EXPECT_FALSE(settingsOpen());
        EXPECT_EQ(cubit->state(), AuthState::signedOut());
        EXPECT_EQ(rowsInAllTables(), 0);
        EXPECT_FALSE(QFile::exists(home.filePath("prefs/preferences.json")));
        const auto stored = restartedPreferences();
        EXPECT_FALSE(stored->getIsTestMode());
        EXPECT_FALSE(stored->getToken());
        EXPECT_EQ(notices(), (QList<std::pair<QString, QColor>>{notice}));
    }
};

TEST_F(TerminalResetTest, ServerReachableWipesBehindTheProgressCardAndClosesTheDialog) {
    FaultRule slow; // the server takes its time, so the card is surely seen
    slow.path = kResetPath;
    slow.delayMs = 300;
    addFault(slow);

    touch(find(QStringLiteral("resetTerminalEntry")));
    ASSERT_TRUE(waitForDialog(QStringLiteral("resetConfirmDialog")));
    EXPECT_EQ(find<QLabel>("resetConfirmDialogTitle")->text(), "Kullanıcıyı & Verileri Sıfırla");
    EXPECT_EQ(
        find<QLabel>("resetConfirmDialogMessage")->text(),
        "Kullanıcıyı ve cihaz verilerini sıfırlamak istediğinize emin misiniz?\n\nBu işlem geri "
        "alınamaz:\n• Sunucu tarafındaki kullanıcı oturumu sıfırlanır (resetUser).\n• Cihazdaki SQLite "
        "veritabanı tabloları tamamen temizlenir.\n• Önbellek silinir ve ilk kurulum ekranına dönülür.");
    screenshot("reset-confirm.png");

    touch(find(QStringLiteral("resetConfirmDialogConfirm")));
    ASSERT_TRUE(waitForDialog(QStringLiteral("resetProgressDialog")));
    EXPECT_EQ(find<QLabel>("resetProgressText")->text(), "Kullanıcı ve veriler sıfırlanıyor...");
    QTest::mouseClick(dialog(QStringLiteral("resetProgressDialog"))->parentWidget(), Qt::LeftButton, {},
                      QPoint(5, 5));
    EXPECT_NE(dialog(QStringLiteral("resetProgressDialog")), nullptr) << "a touch beside it does nothing";

    ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));
    EXPECT_EQ(dialog(QStringLiteral("resetProgressDialog")), nullptr);
    expectWiped(kWiped);
    EXPECT_EQ(sentTo(kResetPath).size(), 1u);
}

TEST_F(TerminalResetTest, SettingsClosedDuringTheServerResetLeavesNoCardBehind) {
    FaultRule slow;
    slow.path = kResetPath;
    slow.delayMs = 300;
    addFault(slow);
    startReset();
    ASSERT_TRUE(waitForDialog(QStringLiteral("resetProgressDialog")));
    settings->close();
    // The card takes every touch, so it must not outlive the flow; the reset itself goes on.
    ASSERT_TRUE(waitFor([&] { return dialog(QStringLiteral("resetProgressDialog")) == nullptr; }));
    EXPECT_EQ(cubit->state(), AuthState::signedOut());
    EXPECT_EQ(rowsInAllTables(), 0);
    EXPECT_TRUE(notices().isEmpty()) << "the flow stops quietly";
}

TEST_F(TerminalResetTest, QuestionAnsweredNoOrBesideChangesNothing) {
    touch(find(QStringLiteral("resetTerminalEntry")));
    ASSERT_TRUE(waitForDialog(QStringLiteral("resetConfirmDialog")));
    touch(find(QStringLiteral("resetConfirmDialogCancel")));
    ASSERT_TRUE(waitFor([&] { return dialog(QStringLiteral("resetConfirmDialog")) == nullptr; }));
    touch(find(QStringLiteral("resetTerminalEntry")));
    ASSERT_TRUE(waitForDialog(QStringLiteral("resetConfirmDialog")));
    QTest::mouseClick(dialog(QStringLiteral("resetConfirmDialog"))->parentWidget(), Qt::LeftButton, {},
                      QPoint(5, 5));
    ASSERT_TRUE(waitFor([&] { return dialog(QStringLiteral("resetConfirmDialog")) == nullptr; }));
    EXPECT_TRUE(settingsOpen());
    EXPECT_TRUE(sentTo(kResetPath).empty());
    EXPECT_EQ(cubit->state().status(), AuthStatus::authenticated);
}

TEST_F(TerminalResetTest, CancelOnTheProgressCardEndsAHungServerResetAsAnUnreachableServer) {
    constexpr int kHangMs = 30000;
    FaultRule hang;
    hang.path = kResetPath;
    hang.delayMs = kHangMs;
    addFault(hang);
    // The moment the server answers, on the test's clock: started before the request, with the same delay.
    QObject scope;
    bool serverAnswered = false;
    QTimer::singleShot(kHangMs, &scope, [&serverAnswered] { serverAnswered = true; });

    startReset();
    ASSERT_TRUE(waitForDialog(QStringLiteral("resetProgressDialog")));
    ASSERT_TRUE(waitFor([&] { return !sentTo(kResetPath).empty(); }));
    auto* cancel = find<QPushButton>("resetProgressCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "İptal");
    screenshot("reset-progress.png");
    touch(cancel);
    ASSERT_TRUE(waitForDialog(QStringLiteral("serverUnreachableDialog")));
    EXPECT_FALSE(serverAnswered);
    EXPECT_EQ(dialog(QStringLiteral("resetProgressDialog")), nullptr);
    EXPECT_EQ(find<QLabel>("serverUnreachableDialogTitle")->text(), "Sunucuya Bağlanılamadı");
    EXPECT_EQ(cubit->state().status(), AuthStatus::authenticated) << "nothing cleared yet";

    touch(find(QStringLiteral("serverUnreachableDialogConfirm")));
    ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));
    EXPECT_FALSE(serverAnswered);
    expectWiped(kWipedLocally);
}

TEST_F(TerminalResetTest, ServerUnreachableKeepsEverythingOrWipesOnlyThisTerminal) {
    serverUnreachable();
    const qint64 rows = rowsInAllTables();
    startResetUntilTheOffer();
    touch(find(QStringLiteral("serverUnreachableDialogCancel")));
    ASSERT_TRUE(waitFor([&] { return dialog(QStringLiteral("serverUnreachableDialog")) == nullptr; }));
    EXPECT_TRUE(settingsOpen());
    EXPECT_EQ(cubit->state().status(), AuthStatus::authenticated);
    EXPECT_EQ(rowsInAllTables(), rows);
    EXPECT_TRUE(restartedPreferences()->isLoggedIn());
    EXPECT_TRUE(notices().isEmpty());

    startResetUntilTheOffer();
    touch(find(QStringLiteral("serverUnreachableDialogConfirm")));
    ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));
    expectWiped(kWipedLocally);
}

// The preferences file cannot be removed (a folder stands in its place, which stops root as well): the
// database is emptied but the wipe is not complete. With the server reachable it has already reset the user,
// so there is nothing to offer; after a local reset the flow stops there. Either way the dialog stays and
// says what happened.
class LocalPartFailure : public TerminalResetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LocalPartFailure, IsShownAndTheDialogStays) {
    const bool serverReachable = GetParam();
    if (!serverReachable) {
        serverUnreachable();
    }
    const QString prefs = home.filePath("prefs/preferences.json");
    ASSERT_TRUE(QFile::remove(prefs));
    ASSERT_TRUE(QDir().mkpath(prefs + "/in-the-way"));
    if (serverReachable) {
        startReset();
    } else {
        startResetUntilTheOffer();
        touch(find(QStringLiteral("serverUnreachableDialogConfirm")));
    }
    const std::pair<QString, QColor> failure{
        QStringLiteral("Yerel veritabanı temizlendi, ancak ayarlar ve oturum bilgileri silinemedi."), kRed};
    ASSERT_TRUE(waitFor([&] { return notices().contains(failure); }));
    EXPECT_EQ(dialog(QStringLiteral("serverUnreachableDialog")), nullptr);
    EXPECT_EQ(dialog(QStringLiteral("resetProgressDialog")), nullptr);
    EXPECT_TRUE(settingsOpen());
    EXPECT_EQ(notices().size(), 1);
    EXPECT_EQ(rowsInAllTables(), 0);
    EXPECT_EQ(sentTo(kResetPath).size(), serverReachable ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ServerReachableOrNot, LocalPartFailure, ::testing::Bool());

TEST_F(TerminalResetTest, ResetDuringASlowSynchronizationLeavesTheTerminalEmptyAndSignedOut) {
    auto running = startSlowFullDownload();
    startReset();
    ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));
    const SyncResult result = awaitTask(std::move(running), 30000);
    EXPECT_FALSE(result.success);
    expectWiped(kWiped);
}

// The server answered and refused (a token it had already ended, say): the offer of a local reset says so
// with the server's words, not that the server could not be reached.
TEST_F(TerminalResetTest, AServerThatAnsweredAndRefusedIsNamedInTheOffer) {
    answerWith(kResetPath, 401, R"({"message":"Oturum geçersiz veya süresi dolmuş."})");
    startReset();
    ASSERT_TRUE(waitForDialog(QStringLiteral("serverUnreachableDialog")));
    EXPECT_EQ(find<QLabel>("serverUnreachableDialogTitle")->text(), "Sunucu Sıfırlamayı Reddetti");
    EXPECT_EQ(
        find<QLabel>("serverUnreachableDialogMessage")->text(),
        "Sunucu sıfırlamayı onaylamadı: Oturum geçersiz veya süresi dolmuş.\n\nYine de bu cihazdaki yerel "
        "SQLite tablolarını ve kullanıcı verilerini sıfırlamak istiyor musunuz?");
    touch(find(QStringLiteral("serverUnreachableDialogConfirm")));
    ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));
    expectWiped(kWipedLocally);
}

// A table dropped by hand while the kiosk runs: the wipe moves the incomplete database aside and the reset
// succeeds the first time.
TEST_F(TerminalResetTest, ADatabaseThatLostATableIsResetAllTheSame) {
    sqlite3* byHand = nullptr;
    ASSERT_EQ(sqlite3_open(home.filePath("tavrin.db").toUtf8().constData(), &byHand), SQLITE_OK);
    sqlite3_busy_timeout(byHand, 10000);
    ASSERT_EQ(sqlite3_exec(byHand, "DROP TABLE sys_items_altbirimler", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(byHand);
    startReset();
    ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));
    expectWiped(kWiped);
    EXPECT_FALSE(QDir(home.path()).entryList({"tavrin.db.broken-*"}, QDir::Files).isEmpty());
}

} // namespace
} // namespace tavrin::test
