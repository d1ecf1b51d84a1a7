/*
 * Runs whole synchronizations against the local back office and checks when a run is refused,
 * skipped, logged or ticked by the timer. Requests travel in real time while the periodic timer
 * follows a hand-driven scheduler, so tests advance the clock first and then wait for the result.
 * The server's request log shows whether a run sent anything.
 */
#include "AwaitTask.h"
#include "DebugLineCapture.h"
#include "SyncFixture.h"

#include <QRegularExpression>
#include <QTest>

namespace tavrin::test {
namespace {

using SyncRunsTest = SyncFixture;

TEST_F(SyncRunsTest, SecondRunWhileOneIsUnderWayIsRefusedAtOnce) {
    // The task starts running at the call and continues only when awaited, so the first run is
    // already marked as under way on the next line.
    auto first = sync->syncAll(true);
    EXPECT_TRUE(sync->isSyncing());
    const SyncResult second = awaitTask(sync->syncAll());
    EXPECT_EQ(second, (SyncResult{false, "Senkronizasyon zaten çalışıyor."}));
    EXPECT_EQ(awaitTask(std::move(first)).message, "400 ürün başarıyla indirildi.");
    EXPECT_FALSE(cache->getLastSyncFailure()) << "a refused overlap is no failed run";
    EXPECT_FALSE(sync->isSyncing());
    // 400 products take three calls: two full pages of 200 and the empty one that ends the list.
    EXPECT_EQ(sentTo("op-Product/listProduct").size(), 3u); // the refused run sent nothing
}

// The log says what each completed run did and how long it took; failed runs are logged as errors instead.
TEST_F(SyncRunsTest, ACompletedRunIsLoggedWithItsKindCountsAndDuration) {
    DebugLineCapture capture;
    ASSERT_TRUE(runSync(true).success);
    // Nothing has changed since the full download, so this run takes the change-list path and
    // finds no entries.
    ASSERT_TRUE(runSync(false).success);
    const QStringList completed = capture.lines().filter(QStringLiteral("Senkronizasyon tamamlandı"));
    ASSERT_EQ(completed.size(), 2) << capture.lines().join('\n').toStdString();
    const QRegularExpression full(
        QStringLiteral("^\\[SyncService\\] Senkronizasyon tamamlandı \\(tam indirme, \\d+ ms\\): 400 ürün "
                       "başarıyla indirildi\\.$"));
    const QRegularExpression changes(QStringLiteral(
        "^\\[SyncService\\] Senkronizasyon tamamlandı \\(değişiklikler, \\d+ ms\\): Verileriniz "
        "güncel\\. Yeni değişiklik bulunamadı\\. Kayıtlı ürün: 400\\.$"));
    EXPECT_TRUE(full.match(completed[0]).hasMatch()) << completed[0].toStdString();
    EXPECT_TRUE(changes.match(completed[1]).hasMatch()) << completed[1].toStdString();
}

TEST_F(SyncRunsTest, MissingSessionStopsBeforeAnything) {
    struct Case {
        const char* name;
        bool token;
        bool company;
    } cases[] = {{"no token", false, true}, {"no company", true, false}};
    for (const Case& c : cases) {
        // Wipes the session the fixture stored, and what the previous case saved, so each case
        // lacks exactly one part.
        awaitTask(cache->deleteAll());
        if (c.token) {
            awaitTask(cache->saveToken("t"));
        }
        if (c.company) {
            awaitTask(cache->saveFirmaAndSube(1, {}, {}, {}));
        }
        server.state().requestLog.clear();
        EXPECT_EQ(runSync(true), (SyncResult{false, "Oturum bilgisi bulunamadı. Lütfen giriş yapın."}))
            << c.name;
        EXPECT_TRUE(server.state().requestLog.empty()) << c.name;
        EXPECT_FALSE(sync->isSyncing()) << c.name;
    }
}

TEST_F(SyncRunsTest, PeriodicTicksEvery120SecondsAndSkipsWhileARunIsUnderWay) {
    std::vector<SyncResult> completed;
    sync->startPeriodicSync([&completed](const SyncResult& r) { completed.push_back(r); });
    scheduler.advance(std::chrono::seconds(119));
    EXPECT_TRUE(server.state().requestLog.empty()) << "no tick before 120 s";

    auto manual = sync->syncAll(true);
    // The clock reaches 120 s here. The tick is dropped, not queued: no result is reported and the
    // page calls stay at the manual run's three.
    scheduler.advance(std::chrono::seconds(1)); // tick during the manual run
    awaitTask(std::move(manual));
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(sentTo("op-Product/listProduct").size(), 3u);

    // The next tick falls at 240 s. It finds the catalogue already downloaded, so it reports that
    // there are no changes.
    scheduler.advance(std::chrono::seconds(120));
    ASSERT_TRUE(QTest::qWaitFor([&completed] { return !completed.empty(); }, 15000));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], (SyncResult{true, "Verileriniz güncel. Yeni değişiklik bulunamadı."}));

    sync->stopPeriodicSync();
    EXPECT_EQ(scheduler.activeCount(), 0);
    // Starting again replaces the timer rather than adding one.
    sync->startPeriodicSync({});
    sync->startPeriodicSync({});
    EXPECT_EQ(scheduler.activeCount(), 1);
}

} // namespace
} // namespace tavrin::test
