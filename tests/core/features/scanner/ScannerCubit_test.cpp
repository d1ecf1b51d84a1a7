#include "../../services/BackofficeFixture.h"
#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "SoundRecorder.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;

// A kiosk with its own preferences, database (two products) and clock; the development back office answers
// synchronizations once the terminal is signed in.
class ScannerCubitTest : public BackofficeFixture {
protected:
    void SetUp() override {
        BackofficeFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        base = std::make_unique<BaseService>(serverConfig(), *cache);
        db = std::make_unique<DatabaseManager>(home.filePath("tavrin.db"));
        sync = std::make_unique<SyncService>(*base, *cache, *db, scheduler);
        cubit = std::make_unique<ScannerCubit>(*db, *cache, *sync, scheduler);
        cubit->listen([this](const ScannerState& s) { seen.push_back(s); });
        exec("INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (1, 1, 'Su', '111', "
             "'2,50')");
        exec("INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (2, 1, 'Çay', "
             "'222', '40')");
    }

    void exec(const QString& sql) {
        awaitTask(db->run([sql](Executor& e) { e.execute(sql); }));
    }
    void setTimeout(int seconds) { awaitTask(cache->saveSettings(AppSettingsModel(seconds, true, "vexa"))); }
    void search(const QString& text) { awaitTask(cubit->searchBarcode(text)); }
    void signIn() {
        AuthService auth(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
        awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
    }
    const ScannerState& last() const { return seen.back(); }

    ManualScheduler scheduler;
    SoundRecorder sounds;
    std::unique_ptr<BaseService> base;
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<ScannerCubit> cubit;
    std::vector<ScannerState> seen;
};

TEST(ScannerStateTest, CopyWithReplacesGivenFieldsAndClearProductWins) {
    const ProductLookupResult p("Su", "111", 2.5, "TL", "Adet", std::nullopt, {});
    const ScannerState found =
        ScannerState().copyWith({.status = ScannerStatus::found, .product = p, .scannedBarcode = "111"});
    EXPECT_EQ(found.totalTimeout(), 8);
    EXPECT_EQ(found.copyWith({.countdownRemaining = 3}).product(), p);
    const ScannerState cleared = found.copyWith({.product = p, .firmaName = "F", .clearProduct = true});
    EXPECT_FALSE(cleared.product());
    EXPECT_EQ(cleared.scannedBarcode(), "111");
    EXPECT_EQ(cleared.firmaName(), "F");
    EXPECT_EQ(cleared.copyWith({.firmaName = std::nullopt}).firmaName(), "F") << "none keeps the value";
}

TEST_F(ScannerCubitTest, FoundProductCountsDownEachSecondThenReturnsToIdle) {
    setTimeout(8);
    search("  111 ");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].status(), ScannerStatus::searching);
    EXPECT_EQ(seen[0].scannedBarcode(), "111");
    EXPECT_EQ(last().status(), ScannerStatus::found);
    EXPECT_EQ(last().product()->name(), "Su");
    EXPECT_EQ(last().totalTimeout(), 8);
    EXPECT_EQ(sounds.played, QStringList({"click"}));

    std::vector<int> shown{last().countdownRemaining()};
    for (int second = 1; second < 8; ++second) {
        scheduler.advance(1s);
        ASSERT_EQ(last().status(), ScannerStatus::found) << second;
        shown.push_back(last().countdownRemaining());
    }
    EXPECT_EQ(shown, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    scheduler.advance(1s);
    EXPECT_EQ(last().status(), ScannerStatus::idle);
    EXPECT_FALSE(last().product());
    EXPECT_EQ(last().countdownRemaining(), 0);
    EXPECT_EQ(last().scannedBarcode(), "111");
    EXPECT_EQ(last().totalTimeout(), 8);
    EXPECT_EQ(scheduler.activeCount(), 0);
}

TEST_F(ScannerCubitTest, TimeoutZeroKeepsTheProductUntilTheNextScan) {
    setTimeout(0);
    search("111");
    EXPECT_EQ(last().status(), ScannerStatus::found);
    EXPECT_EQ(last().countdownRemaining(), 0);
    EXPECT_EQ(last().totalTimeout(), 0);
    EXPECT_EQ(scheduler.activeCount(), 0);
    scheduler.advance(600s);
    EXPECT_EQ(last().status(), ScannerStatus::found);
    search("222");
    EXPECT_EQ(last().product()->name(), "Çay");
}

TEST_F(ScannerCubitTest, ScanDuringCountdownStartsAFreshOneFromTheCurrentSetting) {
    setTimeout(5);
    search("111");
    scheduler.advance(3s);
    EXPECT_EQ(last().countdownRemaining(), 2);
    setTimeout(3);
    search("222");
    EXPECT_EQ(last().product()->name(), "Çay");
    EXPECT_EQ(last().countdownRemaining(), 3);
    EXPECT_EQ(scheduler.activeCount(), 1);
    scheduler.advance(2s);
    EXPECT_EQ(last().status(), ScannerStatus::found);
    EXPECT_EQ(last().countdownRemaining(), 1);
    scheduler.advance(1s);
    EXPECT_EQ(last().status(), ScannerStatus::idle);
}

TEST_F(ScannerCubitTest, NotFoundReturnsToIdleAfterFourSecondsWhateverTheTimeout) {
    setTimeout(0);
    search("111");
    sounds.played.clear();
    search("999");
    EXPECT_EQ(last().status(), ScannerStatus::notFound);
    EXPECT_EQ(last().scannedBarcode(), "999");
    EXPECT_FALSE(last().product());
    EXPECT_EQ(sounds.played, QStringList({"click", "alert"}));
    scheduler.advance(3999ms);
    EXPECT_EQ(last().status(), ScannerStatus::notFound);
    scheduler.advance(1ms);
    EXPECT_EQ(last().status(), ScannerStatus::idle);
    EXPECT_EQ(scheduler.activeCount(), 0);
}

TEST_F(ScannerCubitTest, ScanWithinTheNotFoundWaitCancelsTheReturn) {
    setTimeout(8);
    search("999");
    scheduler.advance(2s);
    search("111");
    scheduler.advance(3s); // past the not-found return
    EXPECT_EQ(last().status(), ScannerStatus::found);
    EXPECT_EQ(last().countdownRemaining(), 5);
}

TEST_F(ScannerCubitTest, FailingLookupIsShownAsNotFound) {
    exec("DROP TABLE sys_items_altbirimler");
    search("999");
    EXPECT_EQ(last().status(), ScannerStatus::notFound);
    EXPECT_TRUE(sounds.played.contains("alert"));
    scheduler.advance(4s);
    EXPECT_EQ(last().status(), ScannerStatus::idle);
}

TEST_F(ScannerCubitTest, BlankInputChangesAndPlaysNothing) {
    setTimeout(8);
    search("111");
    seen.clear();
    sounds.played.clear();
    for (const char* blank : {"", "   ", "\t\n"}) {
        search(blank);
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_EQ(cubit->state().countdownRemaining(), 8) << "the running countdown is not cancelled";
}

TEST_F(ScannerCubitTest, InitTakesHeaderNamesAndFiguresFromTheStoreEachTime) {
    awaitTask(cubit->init());
    EXPECT_EQ(last().firmaName(), "Mağaza");
    EXPECT_FALSE(last().subeName());
    EXPECT_EQ(last().totalProductsInDb(), 2);
    EXPECT_FALSE(last().lastSyncTime());
    EXPECT_TRUE(sync->isPeriodicSyncActive());

    awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
    awaitTask(cache->saveLastSyncTime());
    awaitTask(cubit->init());
    EXPECT_EQ(last().firmaName(), "Tavrin Demo");
    EXPECT_EQ(last().subeName(), "Kadıköy");
    EXPECT_TRUE(last().lastSyncTime());

    // Signed in again for a company without branches, on a reset terminal: nothing of the old one stays.
    awaitTask(cache->deleteAll());
    awaitTask(cache->saveFirmaAndSube(2, QStringLiteral("Başka"), {}, {}));
    awaitTask(cubit->init());
    EXPECT_EQ(last().firmaName(), "Başka");
    EXPECT_FALSE(last().subeName());
    EXPECT_FALSE(last().lastSyncTime());
}

TEST_F(ScannerCubitTest, SyncNowReportsStartProgressAndResult) {
    signIn();
    exec("DELETE FROM sys_items");
    awaitTask(cubit->syncNow(), 60000);

    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen[0].isSyncing());
    EXPECT_EQ(seen[0].syncProgressText(), "Senkronizasyon başlatılıyor...");
    EXPECT_DOUBLE_EQ(seen[0].syncProgress(), 0.0);
    EXPECT_TRUE(seen[1].isSyncing());
    EXPECT_FALSE(last().isSyncing());
    EXPECT_DOUBLE_EQ(last().syncProgress(), 1.0) << "the last fraction reported stays";
    EXPECT_TRUE(last().syncProgressText()->contains("başarıyla")) << last().syncProgressText()->toStdString();
    EXPECT_GT(last().totalProductsInDb(), 0);
    EXPECT_TRUE(last().lastSyncTime());
    EXPECT_EQ(last().status(), ScannerStatus::idle) << "the price check is untouched";
}

TEST_F(ScannerCubitTest, SyncNowWhileTheEngineRunsDoesNothing) {
    signIn();
    auto running = sync->syncAll(true);
    awaitTask(cubit->syncNow());
    EXPECT_TRUE(seen.empty());
    awaitTask(std::move(running), 60000);
}

TEST_F(ScannerCubitTest, SyncNowEndsEvenWhenTheProductCountFails) {
    signIn();
    exec("DROP TABLE sys_items");
    awaitTask(cubit->syncNow(), 60000);
    EXPECT_FALSE(last().isSyncing());
    EXPECT_TRUE(last().syncProgressText()->contains("Ürün sayısı okunamadı: "))
        << last().syncProgressText()->toStdString();
}

TEST_F(ScannerCubitTest, PeriodicRunRefreshesTheFiguresOnly) {
    signIn();
    awaitTask(cubit->init());
    exec("DELETE FROM sys_items");
    seen.clear();
    scheduler.advance(SyncService::kPeriod);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 60000));
    EXPECT_GT(last().totalProductsInDb(), 0);
    EXPECT_TRUE(last().lastSyncTime());
    EXPECT_FALSE(last().isSyncing());
    EXPECT_FALSE(last().syncProgressText());
}

TEST_F(ScannerCubitTest, PeriodicRunEndingAfterCloseStopsAndPublishesNothing) {
    signIn();
    awaitTask(cubit->init());
    scheduler.advance(SyncService::kPeriod);
    ASSERT_TRUE(sync->isSyncing());
    cubit->close();
    EXPECT_FALSE(sync->isPeriodicSyncActive());
    seen.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sync->isSyncing(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    search("111");
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace tavrin::test
