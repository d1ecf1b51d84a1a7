// A sign-out or a reset during a synchronization, in this process or in another one sharing the files: the
// run stops at its next page and writes nothing more, so nothing of the old store comes back.

#include "AwaitTask.h"
#include "SyncFixture.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/AuthService.h"

#include <QFile>
#include <QTest>
#include <functional>

namespace tavrin::test {
namespace {

const SyncResult kStopped{false, "Senkronizasyon durduruldu: oturum kapatıldı veya terminal sıfırlandı."};

class RunStopTest : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        auth = std::make_unique<AuthService>(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        cubit = std::make_unique<AuthCubit>(*auth, *cache, *db, *sync);
    }

    // A forced full download whose product pages the back office answers slowly, interrupted by
    // `interrupt` once the first page is stored, while the second one is on its way.
    SyncResult interruptedRun(const std::function<void()>& interrupt) {
        auto running = startSlowFullDownload();
        ::testing::internal::CaptureStderr();
        interrupt();
        const SyncResult result = awaitTask(std::move(running), 30000);
        log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(sync->isSyncing());
        return result;
    }

    // What the preferences file holds now, read as a fresh start would.
    std::unique_ptr<CacheManager> storedPreferences() {
        auto stored = std::make_unique<CacheManager>(home.filePath("prefs"));
        awaitTask(stored->init());
        return stored;
    }

    void expectStoppedBeforeTheSecondPage(const std::function<void()>& signOut) {
        EXPECT_EQ(interruptedRun(signOut), kStopped);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 200) << "the second page is not written";
        EXPECT_EQ(scalar("PRAGMA main.synchronous"), 2) << "commits wait for the disk again";
        const auto stored = storedPreferences();
        EXPECT_FALSE(stored->getToken());
        EXPECT_FALSE(stored->getLastSyncTime());
        EXPECT_FALSE(stored->getLastSyncFailure()) << "a stopped run is no failed run";
        // Cut short, so the next run downloads everything again.
        EXPECT_TRUE(stored->isFullDownloadPending());
    }

    std::unique_ptr<AuthService> auth;
    std::unique_ptr<AuthCubit> cubit;
    std::string log;
};

TEST_F(RunStopTest, ResetDuringAFullDownloadLeavesNothingOfTheOldStore) {
    const SyncResult result = interruptedRun([this] { EXPECT_TRUE(awaitTask(cubit->resetUserAndData())); });
    EXPECT_EQ(result, kStopped);
    EXPECT_NE(log.find("[SyncService] Senkronizasyon durduruldu"), std::string::npos) << log;
    for (const char* table : {"sys_items", "sys_items_altbirimler", "sys_parametreler", "sys_sync"}) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
    }
    EXPECT_FALSE(QFile::exists(home.filePath("prefs/preferences.json")));
    const auto stored = storedPreferences();
    EXPECT_FALSE(stored->getToken());
    EXPECT_FALSE(stored->getLastSyncTime());
    EXPECT_FALSE(stored->isFullDownloadPending());
    EXPECT_EQ(cubit->state(), AuthState::signedOut());
}

TEST_F(RunStopTest, LogoutStopsTheRunBeforeItsNextWrite) {
    expectStoppedBeforeTheSecondPage([this] { awaitTask(cubit->logout()); });
}

TEST_F(RunStopTest, SignOutByAnotherProcessStopsTheRunBeforeItsNextWrite) {
    // Another process shares the preferences file: this run only sees the file change.
    expectStoppedBeforeTheSecondPage([this] {
        CacheManager other(home.filePath("prefs"));
        awaitTask(other.init());
        EXPECT_TRUE(awaitTask(other.clearSession()));
    });
}

} // namespace
} // namespace tavrin::test
