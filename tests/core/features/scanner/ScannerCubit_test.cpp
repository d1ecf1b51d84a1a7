/*
 * Drives the price-check cubit through scans, countdowns and synchronizations, and judges it by
 * the states it publishes, the sounds it plays and the timers it leaves behind. The fixture's
 * listener appends each published state to one list, which tests clear when only later states
 * matter. Countdowns run on a manual clock that moves only when a test advances it, while lookups
 * and synchronization runs finish in real time, so those are awaited or polled. Overlapping scans
 * use a hand-released lookup in place of the database, which lets the test choose the order of the
 * answers.
 */
#include "../../services/BackofficeFixture.h"
#include "AwaitTask.h"
#include "SoundRecorder.h"
#include "SyncServices.h"
#include "core/database/Executor.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/AuthService.h"

#include <QTest>
#include <coroutine>
#include <gtest/gtest.h>
#include <map>

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;

// A kiosk with its own preferences, database (two products) and clock; the development back office answers
// synchronizations once the terminal is signed in.
class ScannerCubitTest : public BackofficeFixture, protected SyncServices {
protected:
    // A fatal assertion in the base SetUp returns only from that function, so the check is needed
    // before the cache is dereferenced. The database and the services must exist before the cubit,
    // which takes them by reference.
    void SetUp() override {
        BackofficeFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        openDatabase(home.filePath("tavrin.db"));
        wireServices(*cache, serverConfig());
        cubit = std::make_unique<ScannerCubit>(*db, *cache, *sync, scheduler);
        cubit->listen([this](const ScannerState& s) { seen.push_back(s); });
        // Rows go straight into the table, behind the cubit's back, so its product count stays as
        // it was until init or a run reads it again. Barcodes 111 and 222 exist; 999 is the miss
        // used below.
        exec("INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (1, 1, 'Su', '111', "
             "'2,50')");
        exec("INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (2, 1, 'Çay', "
             "'222', '40')");
    }

    // Waits for the statement to finish, so the next step of the test already sees its effect. The
    // job holds its own copy of the text.
    void exec(const QString& sql) {
        awaitTask(db->run([sql](Executor& e) { e.execute(sql); }));
    }
    // Saves the whole settings object, so the two other settings are rewritten with fixed values
    // as well. Zero seconds means no countdown.
    void setTimeout(int seconds) { awaitTask(cache->saveSettings(AppSettingsModel(seconds, true, "vexa"))); }
    void search(const QString& text) { awaitTask(cubit->searchBarcode(text)); }
    // Returns void because ASSERT_TRUE demands it. A refused login leaves before the company and
    // branch are stored.
    void signIn() {
        AuthService auth(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
        awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
    }
    // Needs at least one published state: after clearing the list, a test must cause a new one
    // before calling this.
    const ScannerState& last() const { return seen.back(); }

    SoundRecorder sounds;
    std::unique_ptr<ScannerCubit> cubit;
    std::vector<ScannerState> seen;
};

// An absent field means "keep" to copyWith, so removing a product takes a flag of its own, and
// that flag beats a product given in the same call.
TEST(ScannerStateTest, CopyWithReplacesGivenFieldsAndClearProductWins) {
    const ProductLookupResult p("Su", "111", 2.5, "TL", "Adet", std::nullopt, {});
    const ScannerState found =
        ScannerState().copyWith({.status = ScannerStatus::found, .product = p, .scannedBarcode = "111"});
    // 8 is the default of a fresh state; no setting has been read here.
    EXPECT_EQ(found.totalTimeout(), 8);
    EXPECT_EQ(found.copyWith({.countdownRemaining = 3}).product(), p);
    const ScannerState cleared = found.copyWith({.product = p, .firmaName = "F", .clearProduct = true});
    EXPECT_FALSE(cleared.product());
    EXPECT_EQ(cleared.scannedBarcode(), "111");
    EXPECT_EQ(cleared.firmaName(), "F");
    EXPECT_EQ(cleared.copyWith({.firmaName = std::nullopt}).firmaName(), "F") << "none keeps the value";
}

// With a timeout of 8 the found state itself shows 8, seven one-second steps show 7 down to 1, and
// the eighth step goes to idle instead of showing 0 on a found product.
TEST_F(ScannerCubitTest, FoundProductCountsDownEachSecondThenReturnsToIdle) {
    setTimeout(8);
    search("  111 ");
    // One scan publishes two states, searching and then found, and the barcode is already trimmed
    // in the first.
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
    // Idle drops the product but keeps the last barcode and the total, so only part of the state
    // is reset.
    EXPECT_EQ(last().scannedBarcode(), "111");
    EXPECT_EQ(last().totalTimeout(), 8);
    EXPECT_EQ(scheduler.activeCount(), 0);
}

// Zero starts no timer at all, which is why even 600 seconds change nothing; a new scan still
// replaces the product.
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

// The first countdown has 5 - 3 = 2 seconds left at the second scan. If it still ran, it would end
// exactly when the clock moves 2 seconds on; the product still shown then, with 3 - 2 = 1 left,
// proves it was cancelled.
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

// The zero timeout would hold a product for good, yet a miss must still clear. The steps of 3999
// ms and 1 ms pin the return to exactly 4 seconds.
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

// The miss would return to idle 4 seconds after its scan. The second scan comes at 2 seconds and
// the check at 5, so a surviving return would have hidden the product; the countdown shows 8 - 3 =
// 5.
TEST_F(ScannerCubitTest, ScanWithinTheNotFoundWaitCancelsTheReturn) {
    setTimeout(8);
    search("999");
    scheduler.advance(2s);
    search("111");
    scheduler.advance(3s); // past the not-found return
    EXPECT_EQ(last().status(), ScannerStatus::found);
    EXPECT_EQ(last().countdownRemaining(), 5);
}

// Without this table the lookup raises an error instead of finding no row. The state must tell the
// two apart, though both sound the alert and clear after 4 seconds.
TEST_F(ScannerCubitTest, AFailingLookupIsAReadFailureNotANotFound) {
    exec("DROP TABLE sys_items_altbirimler");
    search("999");
    EXPECT_EQ(last().status(), ScannerStatus::lookupFailed);
    EXPECT_EQ(last().scannedBarcode(), "999");
    EXPECT_FALSE(last().product());
    EXPECT_TRUE(sounds.played.contains("alert"));
    scheduler.advance(4s);
    EXPECT_EQ(last().status(), ScannerStatus::idle);
}

TEST_F(ScannerCubitTest, NotFoundWhileTheCatalogueIsEmptyOrDownloadingSaysItIsLoading) {
    const struct {
        const char* what;
        bool pending;
        bool emptyTable;
        bool loading;
    } cases[] = {
        {"catalogue in place", false, false, false},
        {"download not finished", true, false, true},
        {"empty catalogue", false, true, true},
    };
    // The rows deleted in the last case are not put back, so the empty catalogue has to come last.
    // Its pending flag is false, which shows that a count of 0 alone is enough to report loading.
    for (const auto& c : cases) {
        awaitTask(cache->saveFullDownloadPending(c.pending));
        if (c.emptyTable) {
            exec("DELETE FROM sys_items");
        }
        awaitTask(cubit->init()); // counts the products; without a session no run starts
        search("999");
        EXPECT_EQ(last().status(), ScannerStatus::notFound) << c.what;
        EXPECT_EQ(last().catalogueLoading(), c.loading) << c.what;
    }
}

TEST_F(ScannerCubitTest, AnEarlierScansResultArrivingAfterTheNextScanStartedIsDropped) {
    setTimeout(8);
    // The second scan starts while the first one's lookup is still on the database worker.
    auto first = cubit->searchBarcode("111");
    // Both searches are started before either is awaited; awaiting the first one here would remove
    // the overlap being tested.
    auto second = cubit->searchBarcode("222");
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    int shown = 0;
    for (const ScannerState& s : seen) {
        if (s.status() == ScannerStatus::found) {
            ++shown;
            EXPECT_EQ(s.product()->barkod().toStdString(), s.scannedBarcode()->toStdString())
                << "a result shown under another scan";
        }
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(last().product()->name(), "Çay");
    EXPECT_EQ(last().countdownRemaining(), 8);
    EXPECT_EQ(scheduler.activeCount(), 1);
}

// A lookup that answers when the test says so: searches end in any order.
class HeldLookups {
public:
    // The returned function points at this object, which must therefore outlive the cubit using
    // it. A barcode has to be held before it is searched, since an unknown one yields a null
    // entry.
    ScannerCubit::ProductSearch search() {
        return [this](QString barcode) -> QCoro::Task<std::optional<ProductLookupResult>> {
            // The coroutine keeps its own share of the entry, so it stays valid across the
            // suspension even if the same barcode is held again meanwhile.
            const std::shared_ptr<Held> held = m_held[barcode];
            co_await Gate{held.get()};
            co_return held->result;
        };
    }
    // Replaces any earlier entry with an unreleased one, so a barcode can be used twice in a test.
    // An empty result stands for a miss.
    void hold(const QString& barcode, std::optional<ProductLookupResult> result) {
        m_held[barcode] = std::make_shared<Held>(Held{false, {}, std::move(result)});
    }
    // The flag is set first, so a search that reaches the gate after the release passes without
    // suspending. One that already waits is resumed right here, inside the call.
    void release(const QString& barcode) {
        const std::shared_ptr<Held> held = m_held[barcode];
        held->released = true;
        if (held->waiting) {
            // The handle is emptied before resuming, so a second release cannot resume the same
            // coroutine again.
            std::exchange(held->waiting, {}).resume();
        }
    }

private:
    struct Held {
        bool released = false;
        std::coroutine_handle<> waiting;
        std::optional<ProductLookupResult> result;
    };
    // Awaited by value (the promise takes a copy of the awaitable), so it only points at its Held.
    struct Gate {
        Held* held;
        bool await_ready() const { return held->released; }
        // Room for one waiter per entry: a second search suspended on the same entry would
        // overwrite the first handle.
        void await_suspend(std::coroutine_handle<> handle) { held->waiting = handle; }
        void await_resume() const {}
    };

    std::map<QString, std::shared_ptr<Held>> m_held;
};

TEST_F(ScannerCubitTest, OnlyTheLatestScanPublishesWhicheverLookupEndsLast) {
    setTimeout(8);
    HeldLookups lookups;
    // Declared after the lookups it calls, so it is destroyed before them. It shares the fixture's
    // scheduler, where the fixture's own cubit has no timer running in this test.
    ScannerCubit held(*db, *cache, *sync, scheduler, lookups.search());
    std::vector<ScannerState> states;
    held.listen([&states](const ScannerState& s) { states.push_back(s); });
    const ProductLookupResult single("Su", "111", 11.5, "TL", "Adet", std::nullopt, {});
    const ProductLookupResult carton("Su (Koli)", "112", 138.0, "TL", "Koli", std::nullopt, {});

    // The single item's lookup is slow; the carton is scanned meanwhile and found first.
    lookups.hold("111", single);
    lookups.hold("112", carton);
    auto first = held.searchBarcode("111");
    auto second = held.searchBarcode("112");
    lookups.release("112");
    awaitTask(std::move(second));
    ASSERT_EQ(states.back().status(), ScannerStatus::found);
    EXPECT_EQ(states.back().product()->name().toStdString(), "Su (Koli)");
    scheduler.advance(3s);
    // Taken after the countdown steps, so any further state must come from the late answer. The
    // carton then stands at 8 - 3 = 5 seconds.
    const size_t before = states.size();
    sounds.played.clear();

    lookups.release("111");
    awaitTask(std::move(first));
    EXPECT_EQ(states.size(), before) << "the late answer publishes nothing";
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_EQ(held.state().product()->name().toStdString(), "Su (Koli)");
    EXPECT_EQ(held.state().countdownRemaining(), 5);
    EXPECT_EQ(scheduler.activeCount(), 1) << "the carton's countdown goes on, alone";
    scheduler.advance(4s);
    EXPECT_EQ(held.state().countdownRemaining(), 1);
    scheduler.advance(1s);
    EXPECT_EQ(held.state().status(), ScannerStatus::idle);

    // A late failure or miss is dropped too, and leaves the later result's timers alone.
    lookups.hold("998", std::nullopt);
    // Here the later scan hits and the earlier one misses afterwards. Were the miss accepted, its
    // 4-second return would reach idle in the final step; the hit still has 8 - 4 = 4 seconds
    // left.
    lookups.hold("111", single);
    auto miss = held.searchBarcode("998");
    auto hit = held.searchBarcode("111");
    lookups.release("111");
    awaitTask(std::move(hit));
    lookups.release("998");
    awaitTask(std::move(miss));
    EXPECT_EQ(held.state().status(), ScannerStatus::found);
    EXPECT_EQ(held.state().product()->name().toStdString(), "Su");
    EXPECT_EQ(scheduler.activeCount(), 1);
    scheduler.advance(4s);
    EXPECT_EQ(held.state().status(), ScannerStatus::found) << "no not-found return to idle";
}

TEST_F(ScannerCubitTest, AStartThatFindsTheCatalogueMissingDownloadsAtOnce) {
    struct Case {
        const char* what;
        bool signedIn;
        bool pending;
        bool emptyTable;
        bool runsAtOnce;
    } cases[] = {
        {"interrupted first download", true, true, false, true},
        {"database moved aside", true, false, true, true},
        {"catalogue in place", true, false, false, false},
        {"no session", false, true, true, false},
    };
    // The order matters: the run in the second case refills the table emptied for it, which gives
    // the third case its catalogue. The case without a session comes last and leaves the table
    // empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signedIn) {
            signIn();
        } else {
            awaitTask(cache->clearSession());
        }
        awaitTask(cache->saveFullDownloadPending(c.pending));
        if (c.emptyTable) {
            exec("DELETE FROM sys_items");
        }
        seen.clear();
        awaitTask(cubit->init());
        // The clock has not been advanced, so a run in progress here can only have been started by
        // init.
        ASSERT_EQ(sync->isSyncing(), c.runsAtOnce) << "without waiting for the periodic run";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync->isSyncing(); }, 60000));
        if (c.runsAtOnce) {
            // the figures are refreshed as after a periodic run
            ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() > 1; }, 10000));
            // More than the fixture's two rows proves that the products were downloaded.
            EXPECT_GT(last().totalProductsInDb(), 2);
            EXPECT_FALSE(cache->isFullDownloadPending());
        }
    }
}

// Blank text must be refused before anything is cancelled or published: clearing the countdown
// first would leave the product on screen with no return to idle.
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
    // With no company stored, a fallback name fills the header, while the branch stays absent.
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
    // Absent values mean "keep" to copyWith, so init has to clear the old branch and sync time
    // explicitly or they would survive here.
    awaitTask(cache->saveFirmaAndSube(2, QStringLiteral("Başka"), {}, {}));
    awaitTask(cubit->init());
    EXPECT_EQ(last().firmaName(), "Başka");
    EXPECT_FALSE(last().subeName());
    EXPECT_FALSE(last().lastSyncTime());
}

TEST_F(ScannerCubitTest, SyncNowReportsStartProgressAndResult) {
    signIn();
    // Emptied so that a count above 0 at the end can only come from the run.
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
    // Started but not awaited, so the engine is busy when syncNow is called. It is awaited at the
    // end so that the run does not outlast the fixture.
    auto running = sync->syncAll(true);
    awaitTask(cubit->syncNow());
    EXPECT_TRUE(seen.empty());
    awaitTask(std::move(running), 60000);
}

// The final count throws once the table is gone. The syncing flag must still be cleared, and the
// reason takes the place of the result text.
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
    // Advancing the clock only fires the periodic timer; the run itself needs the event loop,
    // hence the wait that follows. No progress text may appear, unlike after syncNow.
    scheduler.advance(std::chrono::seconds(DeploymentConfig::kDefaultSyncIntervalSeconds));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 60000));
    EXPECT_GT(last().totalProductsInDb(), 0);
    EXPECT_TRUE(last().lastSyncTime());
    EXPECT_FALSE(last().isSyncing());
    EXPECT_FALSE(last().syncProgressText());
}

TEST_F(ScannerCubitTest, PeriodicRunEndingAfterCloseStopsAndPublishesNothing) {
    signIn();
    awaitTask(cubit->init());
    scheduler.advance(std::chrono::seconds(DeploymentConfig::kDefaultSyncIntervalSeconds));
    ASSERT_TRUE(sync->isSyncing());
    // Closing stops the periodic timer but not the run in flight, which ends later and must find
    // nobody to publish to.
    cubit->close();
    EXPECT_FALSE(sync->isPeriodicSyncActive());
    seen.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sync->isSyncing(); }, 60000));
    // Delivers what the end of the run may have queued; without it the empty list could merely
    // mean "not yet".
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    search("111");
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace tavrin::test
