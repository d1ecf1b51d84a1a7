#include "SyncFixture.h"

#include "AwaitTask.h"
#include "CatalogGenerator.h"
#include "core/database/Executor.h"
#include "core/services/AuthService.h"

#include <fstream>

namespace tavrin::test {

void SyncFixture::SetUp() {
    // Exactly 400 products for company 1: two full pages, then an empty one.
    const QString catalog = home.filePath("catalog.json");
    {
        std::ofstream out(catalog.toStdString());
        CatalogGenerator().write(out, 400);
    }
    server.loadCatalog(catalog, QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR "/storage"));
    ASSERT_NE(server.listenOnLoopback(0), 0);
    cache = std::make_unique<CacheManager>(home.filePath("prefs"));
    awaitTask(cache->init());
    const QString url = server.baseUrl().toString();
    base = std::make_unique<BaseService>(DeploymentConfig{url, url, "0", {}}, *cache);
    db = std::make_unique<DatabaseManager>(home.filePath("tavrin.db"));
    sync = std::make_unique<SyncService>(*base, *cache, *db, scheduler);

    AuthService auth(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
    ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
    awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
    server.state().requestLog.clear();
}

void SyncFixture::answerWith(const QString& path, int status, QByteArray body, int count) {
    FaultRule rule;
    rule.path = path;
    rule.remaining = count;
    rule.action = FaultAction::Status;
    rule.status = status;
    rule.body = std::move(body);
    server.state().faults.add(rule);
}

std::vector<nlohmann::ordered_json> SyncFixture::sentTo(const QString& path) {
    std::vector<nlohmann::ordered_json> bodies;
    for (const std::string& line : server.state().requestLog) {
        const auto entry = nlohmann::ordered_json::parse(line);
        if (entry["path"] == path.toStdString()) {
            bodies.push_back(entry["body"]);
        }
    }
    return bodies;
}

std::vector<Row> SyncFixture::rows(const QString& sql) {
    auto reading = db->run([sql](Executor& e) { return e.query(sql); });
    return awaitTask(std::move(reading));
}

qint64 SyncFixture::scalar(const QString& sql) {
    const auto found = rows(sql);
    return found.empty() ? -1 : dbValueToInteger(found.front().begin()->second).value_or(-1);
}

SyncResult SyncFixture::runSync(bool force) {
    progress.clear();
    return awaitTask(sync->syncAll(force, [this](const QString& text,
                                                 double fraction) { progress.emplace_back(text, fraction); }),
                     60000);
}

void SyncFixture::downloadEverything() {
    const SyncResult first = runSync(true);
    ASSERT_TRUE(first.success) << first.message.toStdString();
    server.state().requestLog.clear();
}

} // namespace tavrin::test
