/*
 * Brings up a signed-in terminal against the local back office and lets tests drive its coroutines
 * as blocking calls. Setup order matters: the server comes first, then the database, the services
 * that use it, and the sign-in that fills the cache.
 */
#include "SyncFixture.h"

#include "AwaitTask.h"
#include "CatalogGenerator.h"
#include "core/database/Executor.h"
#include "core/services/AuthService.h"

#include <QTest>
#include <fstream>
#include <memory>

namespace tavrin::test {

QString SyncFixture::catalogPath() {
    const QString catalog = home.filePath("catalog.json");
    std::ofstream out(catalog.toStdString());
    CatalogGenerator().write(out, 400);
    return catalog;
}

void SyncFixture::SetUp() {
    BackofficeFixture::SetUp();
    // A fatal failure in the base setup returns only from that function, so it is checked before
    // going on.
    if (HasFatalFailure()) {
        return;
    }
    openDatabase(home.filePath("tavrin.db"));
    wireServices(*cache, serverConfig());

    AuthService auth(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
    ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
    awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
    // Tests count requests, so those of the sign-in are dropped.
    server.state().requestLog.clear();
}

std::vector<Row> SyncFixture::rows(const QString& sql) {
    auto reading = db->run([sql](Executor& e) { return e.query(sql); });
    return awaitTask(std::move(reading));
}

qint64 SyncFixture::scalar(const QString& sql) {
    const auto found = rows(sql);
    // -1 stands for no row or a non-integer value; a count can't be negative.
    return found.empty() ? -1 : dbValueToInteger(found.front().begin()->second).value_or(-1);
}

SyncResult SyncFixture::runSync(bool force) {
    progress.clear();
    return awaitTask(sync->syncAll(force, [this](const QString& text,
                                                 double fraction) { progress.emplace_back(text, fraction); }),
                     60000);
}

QCoro::Task<SyncResult> SyncFixture::startSlowFullDownload() {
    FaultRule slow;
    slow.path = "op-Product/listProduct";
    slow.remaining = 10;
    slow.delayMs = 300;
    addFault(slow);
    // Shared because the run goes on calling the progress callback after this function has
    // returned.
    auto firstPageStored = std::make_shared<bool>(false);
    auto running = sync->syncAll(true, [firstPageStored](const QString& text, double) {
        *firstPageStored = *firstPageStored || text.contains("(Sayfa: 1)");
    });
    EXPECT_TRUE(QTest::qWaitFor([firstPageStored] { return *firstPageStored; }, 30000));
    return running;
}

void SyncFixture::downloadEverything() {
    const SyncResult first = runSync(true);
    ASSERT_TRUE(first.success) << first.message.toStdString();
    server.state().requestLog.clear();
}

} // namespace tavrin::test
