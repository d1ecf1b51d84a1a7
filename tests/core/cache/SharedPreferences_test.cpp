// The kiosk window and the operator command line share one preferences file. Each write applies only the
// keys it names to the file as it is then, so one process never writes back a session another one ended;
// a reload (asked for, or made by the watcher) takes the other process's changes over and tells listeners.

#include "AwaitTask.h"
#include "core/cache/CacheManager.h"
#include "core/cache/PreferencesWatcher.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::awaitTask;

class SharedPreferences : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::unique_ptr<CacheManager> process() {
        auto store = std::make_unique<CacheManager>(m_dir.path());
        awaitTask(store->init());
        return store;
    }
    std::unique_ptr<CacheManager> signedInProcess() {
        auto store = process();
        EXPECT_TRUE(awaitTask(store->saveToken(QStringLiteral("tok-1"))));
        EXPECT_TRUE(
            awaitTask(store->saveFirmaAndSube(1, QStringLiteral("Demo"), 1, QStringLiteral("Kadıköy"))));
        return store;
    }

    QTemporaryDir m_dir;
};

TEST_F(SharedPreferences, AWriteNeverBringsBackASessionAnotherProcessEnded) {
    auto kiosk = signedInProcess();
    int told = 0;
    kiosk->listen([&told] { ++told; });
    QTest::qWait(10);
    told = 0;

    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset elsewhere" : "signed out elsewhere");
        if (reset) {
            ASSERT_TRUE(awaitTask(kiosk->saveToken(QStringLiteral("tok-2"))));
            ASSERT_TRUE(awaitTask(kiosk->saveFirmaAndSube(1, QStringLiteral("Demo"), 1, {})));
        }
        auto commandLine = process();
        ASSERT_TRUE(commandLine->isLoggedIn());
        ASSERT_TRUE(awaitTask(reset ? commandLine->deleteAll() : commandLine->clearSession()));

        // The kiosk still holds the session in memory; a settings change there must not write it back.
        ASSERT_TRUE(kiosk->isLoggedIn());
        ASSERT_TRUE(awaitTask(kiosk->saveSettings(AppSettingsModel(30, false, QStringLiteral("vexa")))));
        auto restarted = process();
        EXPECT_FALSE(restarted->isLoggedIn());
        EXPECT_FALSE(restarted->getToken());
        EXPECT_EQ(restarted->getSettings().timeoutSeconds(), 30);
        EXPECT_EQ(restarted->getSavedUsername(), kiosk->getSavedUsername());

        told = 0;
        EXPECT_TRUE(awaitTask(kiosk->reloadFromDisk()));
        EXPECT_FALSE(kiosk->isLoggedIn());
        EXPECT_EQ(kiosk->getSettings().timeoutSeconds(), 30);
        EXPECT_TRUE(QTest::qWaitFor([&told] { return told > 0; }, 2000)) << "listeners hear of it";
        EXPECT_FALSE(awaitTask(kiosk->reloadFromDisk())) << "nothing new the second time";
    }
}

TEST_F(SharedPreferences, AWriteMadeWhileAReloadReadsTheFileStaysApplied) {
    auto kiosk = signedInProcess();
    auto commandLine = process();
    ASSERT_TRUE(
        awaitTask(commandLine->saveFirmaAndSube(2, QStringLiteral("Anadolu"), 2, QStringLiteral("Çankaya"))));

    auto reloading = kiosk->reloadFromDisk();
    ASSERT_TRUE(awaitTask(kiosk->saveIsTestMode(true))); // asked after the read
    awaitTask(std::move(reloading));
    EXPECT_TRUE(kiosk->getIsTestMode());
    EXPECT_EQ(kiosk->getFirmaId(), 2);
    EXPECT_EQ(kiosk->getSubeName(), QStringLiteral("Çankaya"));
}

TEST_F(SharedPreferences, TheWatcherTakesOverAnotherProcessesChangesByItself) {
    auto kiosk = signedInProcess();
    {
        PreferencesWatcher watcher(*kiosk, m_dir.path());
        auto commandLine = process();
        ASSERT_TRUE(awaitTask(
            commandLine->saveFirmaAndSube(2, QStringLiteral("Anadolu"), 3, QStringLiteral("Keçiören"))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return kiosk->getFirmaId() == 2; }, 5000));
        EXPECT_EQ(kiosk->getSubeName(), QStringLiteral("Keçiören"));
        ASSERT_TRUE(awaitTask(commandLine->deleteAll()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !kiosk->isLoggedIn(); }, 5000));
        QTest::qWait(2 * PreferencesWatcher::kSettle.count()); // the last reload is over
    }
    EXPECT_FALSE(kiosk->getToken());
}

// A token the back office refused ends the session and says why, until a new token comes.
TEST_F(SharedPreferences, ARefusedSessionKeepsItsReasonUntilTheNextSignIn) {
    auto kiosk = signedInProcess();
    ASSERT_TRUE(awaitTask(kiosk->saveCredentials(QStringLiteral("demo"), QStringLiteral("demo1234"))));
    ASSERT_TRUE(awaitTask(kiosk->saveCatalogOwner({1, 1})));
    ASSERT_TRUE(awaitTask(kiosk->endRefusedSession(QStringLiteral("Oturum reddedildi."))));
    auto restarted = process();
    EXPECT_FALSE(restarted->isLoggedIn());
    EXPECT_EQ(restarted->getSessionRefusal(), QStringLiteral("Oturum reddedildi."));
    EXPECT_EQ(restarted->getSavedUsername(), QStringLiteral("demo"));
    EXPECT_EQ(restarted->getCatalogOwner(), (CatalogOwner{1, 1})) << "the catalogue stays";
    ASSERT_TRUE(awaitTask(restarted->saveToken(QStringLiteral("tok-3"))));
    EXPECT_FALSE(restarted->getSessionRefusal());
    ASSERT_TRUE(awaitTask(restarted->deleteAll()));
    EXPECT_FALSE(restarted->getCatalogOwner());
}

} // namespace
} // namespace tavrin
