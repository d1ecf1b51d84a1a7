// A token the back office no longer accepts (it was restarted, the session ended) makes every list call
// answer 401: the run fails saying so, the session is signed out and the catalogue stays. And periodic runs
// go on whenever a session does, also after a sign-out or wipe that failed.

#include "AwaitTask.h"
#include "SyncFixture.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/AuthService.h"

#include <QTest>

namespace tavrin::test {
namespace {

const QString kServerSays = QStringLiteral("Oturum geçersiz veya süresi dolmuş. Lütfen tekrar giriş yapın.");
const QString kRefused = QStringLiteral("Oturum sunucu tarafından reddedildi: ") + kServerSays;

class SessionRefusalTest : public SyncFixture {};

TEST_F(SessionRefusalTest, ARefusedTokenSignsOutKeepsTheCatalogueAndSaysWhy) {
    struct Case {
        const char* name;
        bool incremental;
    } cases[] = {{"change list of an incremental run", true}, {"first product page of a full run", false}};
    AuthService auth(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
        awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
        if (c.incremental) {
            downloadEverything();
        }
        AuthCubit cubit(auth, *cache, *db, *sync);
        cubit.checkAuthStatus();
        ASSERT_EQ(cubit.state().status(), AuthStatus::authenticated);
        const qint64 products = scalar("SELECT COUNT(*) FROM sys_items");

        // The back office forgets the session, as after a restart.
        server.state().accounts.closeSession(*cache->getToken());
        ::testing::internal::CaptureStderr();
        const SyncResult result = runSync(!c.incremental);
        const std::string log = ::testing::internal::GetCapturedStderr();

        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, kRefused);
        EXPECT_NE(log.find("[SyncService] " + kRefused.toStdString()), std::string::npos) << log;
        EXPECT_FALSE(cache->isLoggedIn());
        EXPECT_FALSE(cache->getToken());
        EXPECT_FALSE(cache->getFirmaId());
        EXPECT_EQ(cache->getSavedUsername(), QStringLiteral("demo")) << "the remembered user stays";
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), products) << "the catalogue stays";
        EXPECT_EQ(cache->getSessionRefusal(), kRefused);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cubit.state().status() == AuthStatus::error; }, 5000));
        EXPECT_EQ(cubit.state().errorMessage(), kRefused) << "the sign-in screen shows why";

        // Later runs and a restart still say why, until the next sign-in.
        EXPECT_EQ(runSync().message, kRefused);
        AuthCubit restarted(auth, *cache, *db, *sync);
        restarted.checkAuthStatus();
        EXPECT_EQ(restarted.state().status(), AuthStatus::error);
        EXPECT_EQ(restarted.state().errorMessage(), kRefused);
    }

    // Sign-in calls are not a session's calls: a refused password keeps the new session as it is.
    ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
    EXPECT_FALSE(cache->getSessionRefusal());
    awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
    const auto refusals = base->lastSessionRefusal();
    EXPECT_FALSE(awaitTask(auth.login("demo", "yanlış")).isSuccess());
    EXPECT_EQ(base->lastSessionRefusal()->number, refusals->number);
    EXPECT_TRUE(cache->isLoggedIn());
}

// A forbidden company (403) or a failing server (500) is no refusal of the session.
TEST_F(SessionRefusalTest, OtherFailuresLeaveTheSessionSignedIn) {
    downloadEverything();
    for (const int status : {403, 500}) {
        answerWith("op-Sync/listSynchronization", status, R"({"message":"Olmadı."})");
        EXPECT_FALSE(runSync().success) << status;
        EXPECT_TRUE(cache->isLoggedIn()) << status;
        EXPECT_FALSE(cache->getSessionRefusal()) << status;
    }
}

TEST_F(SessionRefusalTest, PeriodicRunsGoOnAfterAStopWhileASessionIsStored) {
    int completed = 0;
    sync->startPeriodicSync([&completed](const SyncResult&) { ++completed; });
    // A sign-out or wipe that failed: the session is still there, and so are the periodic runs.
    awaitTask(sync->stopRuns());
    EXPECT_FALSE(sync->isPeriodicSyncActive());
    sync->resumeRuns();
    EXPECT_TRUE(sync->isPeriodicSyncActive());
    scheduler.advance(std::chrono::seconds(DeploymentConfig::kDefaultSyncIntervalSeconds));
    EXPECT_TRUE(QTest::qWaitFor([&completed] { return completed == 1; }, 60000));

    // One that succeeded: nothing to synchronize for until the next sign-in starts them again.
    awaitTask(sync->stopRuns());
    awaitTask(cache->clearSession());
    sync->resumeRuns();
    EXPECT_FALSE(sync->isPeriodicSyncActive());
}

} // namespace
} // namespace tavrin::test
