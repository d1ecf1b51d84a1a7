#include "AwaitTask.h"
#include "FaultyVfs.h"
#include "SyncFixture.h"
#include "core/services/SyncRunGuard.h"
#include "core/services/SyncStore.h"

#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace tavrin::test {
namespace {

class ChangeProcessingTest : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        downloadEverything();
    }
    int addChange(int record, const std::string& modul, const std::string& tip, const std::string& tur) {
        return server.state().changes.append(1, record > 0 ? std::to_string(record) : std::string(), modul,
                                             tip, tur);
    }
    qint64 productCount() { return scalar("SELECT COUNT(*) FROM sys_items"); }
};

TEST_F(ChangeProcessingTest, EmptyChangeListMeansUpToDate) {
    const SyncResult result = runSync();
    EXPECT_EQ(result, (SyncResult{true, "Verileriniz güncel. Yeni değişiklik bulunamadı."}));
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0], (std::pair<QString, double>{"Değişiklikler kontrol ediliyor...", 0.1}));
    EXPECT_EQ(progress[1], (std::pair<QString, double>{"Verileriniz güncel.", 1.0}));
    EXPECT_EQ(sentTo("op-Sync/listSynchronization").at(0)["limit"], 10000);
}

TEST_F(ChangeProcessingTest, ChangeListFailuresFailTheRunAndRecordTheFailureNotTheTime) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QString message;
    } cases[] = {
        {"refused", 502, {}, "Bad Gateway"},
        {"no body", 200, {}, "Senkronizasyon listesi sunucudan alınamadı."},
        {"not an object", 200, "[1,2]", "Geçersiz senkronizasyon verisi."},
    };
    ASSERT_TRUE(runSync().success);
    const std::optional<QDateTime> lastSuccess = cache->getLastSyncTime();
    ASSERT_TRUE(lastSuccess);
    for (const Case& c : cases) {
        answerWith("op-Sync/listSynchronization", c.status, c.body);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runSync(), (SyncResult{false, c.message})) << c.name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(cache->getLastSyncTime(), lastSuccess) << c.name;
        const std::optional<SyncFailure> failure = cache->getLastSyncFailure();
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->message, c.message) << c.name;
        EXPECT_GT(failure->time, *lastSuccess) << c.name;
        EXPECT_EQ(productCount(), 400) << c.name;
    }
    // A completed run moves the time on and puts the failure behind it.
    ASSERT_TRUE(runSync().success);
    EXPECT_GT(*cache->getLastSyncTime(), *lastSuccess);
    EXPECT_FALSE(cache->getLastSyncFailure());
}

TEST_F(ChangeProcessingTest, ThreeGroupsReportTheirFractionsAndCountTheProducts) {
    server.state().updatesSendWholeCatalogue = true; // so the update list rewrites all 400 products
    server.state().products.upsert(nlohmann::ordered_json{{"id", 3}, {"name", "Yeni Ad"}}, 1);
    addChange(3, "Stok", "Kart", "update");
    nlohmann::ordered_json parameter = {{"id", 1}, {"firmaid", 1}, {"kod", "6-6"}, {"deger", "3"}};
    server.state().parameters.upsert(parameter);
    addChange(1, "GenelTanimlamalar", "Parametreler", "update");
    server.state().products.remove(5);
    addChange(5, "Stok", "Kart", "sil");

    const SyncResult result = runSync();
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, "400 ürün güncellendi."); // 399 rewritten by the update list + 1 deleted

    // Each group's own report; the pages of a group report between it and the next (below).
    std::vector<std::pair<QString, double>> groups;
    std::copy_if(progress.begin(), progress.end(), std::back_inserter(groups),
                 [](const auto& report) { return !report.first.contains("(Sayfa: "); });
    std::vector<double> fractions;
    for (const auto& [text, fraction] : groups) {
        fractions.push_back(fraction);
    }
    EXPECT_EQ(groups[1].first, "Ürün değişiklikleri senkronize ediliyor...");
    EXPECT_EQ(groups[2].first, "Parametreler güncelleniyor...");
    EXPECT_EQ(groups[3].first, "Ürün değişiklikleri senkronize ediliyor...");
    ASSERT_EQ(fractions.size(), 5u);
    EXPECT_DOUBLE_EQ(fractions[1], 0.3);
    EXPECT_DOUBLE_EQ(fractions[2], 0.5);
    EXPECT_DOUBLE_EQ(fractions[3], 0.7);
    EXPECT_EQ(groups[4], (std::pair<QString, double>{"Senkronizasyon tamamlandı!", 1.0}));

    EXPECT_EQ(rows("SELECT name FROM sys_items WHERE vexa_id = 3").at(0).at("name"),
              DbValue(QString("Yeni Ad")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items WHERE vexa_id = 5"), 0);
    EXPECT_EQ(scalar("SELECT deger FROM sys_parametreler WHERE kod = '6-6' AND firmaid = 1"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_sync WHERE is_used = '1'"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_sync WHERE is_entegrated = '0'"), 3);
    EXPECT_EQ(sentTo("op-Parameter/markAsDeleteParameter").size(), 1u);
    // Everything acknowledged: the next run finds nothing.
    EXPECT_EQ(runSync().message, "Verileriniz güncel. Yeni değişiklik bulunamadı.");
    EXPECT_EQ(cache->getLastSyncTime().has_value(), true);
}

TEST_F(ChangeProcessingTest, TheBarMovesWithEveryPageOfAProductGroup) {
    // One change, and a back office that answers it with the whole catalogue: two full pages, then none.
    server.state().updatesSendWholeCatalogue = true;
    addChange(3, "Stok", "Kart", "update");

    ASSERT_TRUE(runSync().success);
    ASSERT_GE(progress.size(), 2u);
    ASSERT_EQ(progress[1], (std::pair<QString, double>{"Ürün değişiklikleri senkronize ediliyor...", 0.5}));
    const std::vector<std::pair<QString, double>> pages(progress.begin() + 2, progress.end() - 1);
    ASSERT_EQ(pages.size(), 2u) << "one report per page received and written";
    const char* const expected[] = {
        "Ürün değişiklikleri senkronize ediliyor: 200 ürün işlendi (Sayfa: 1)...",
        "Ürün değişiklikleri senkronize ediliyor: 400 ürün işlendi (Sayfa: 2)..."};
    double before = 0.5;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].first, expected[i]);
        EXPECT_GT(pages[i].second, before) << "page " << i + 1;
        EXPECT_LT(pages[i].second, 0.9) << "stays below the end of the group's share";
        before = pages[i].second;
    }
    EXPECT_GT(before, 0.7) << "the stored catalogue's size tells how far two pages of 400 products went";
    EXPECT_EQ(progress.back(), (std::pair<QString, double>{"Senkronizasyon tamamlandı!", 1.0}));
}

TEST_F(ChangeProcessingTest, DeletionKindsDifferingInCaseFormTwoGroupsBothDeleting) {
    for (int id : {7, 8}) {
        server.state().products.remove(id);
    }
    addChange(7, "Stok", "Kart", "SIL");
    addChange(8, "Stok", "Kart", " Delete ");
    const SyncResult result = runSync();
    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(productCount(), 398);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items WHERE vexa_id IN (7, 8)"), 0);
    const auto lists = sentTo("op-Product/listProduct");
    ASSERT_EQ(lists.size(), 2u); // one list call per group
    const auto acks = sentTo("op-Product/markAsDeleteProduct");
    ASSERT_EQ(acks.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lists[i]["type"], "delete");
        EXPECT_EQ(acks[i]["other_ids"], nlohmann::ordered_json::array());
        EXPECT_FALSE(acks[i]["deleted_ids"].empty());
    }
}

TEST_F(ChangeProcessingTest, ProductGroupWhoseListIsEmptyFallsBackOnTheChangeLogIds) {
    struct Case {
        const char* tur;
        int record;
        QString message;
        qint64 productsLeft;
        const char* ackKey;
        nlohmann::ordered_json otherKeyValue;
    } cases[] = {
        // Deleted through the fallback and again as the remainder: listed and counted twice.
        {"sil", 9, "2 ürün güncellendi.", 399, "deleted_ids", nlohmann::ordered_json::array()},
        {"update", 10, "Senkronizasyon tamamlandı. Yeni veri işlendi.", 399, "other_ids", {0}},
    };
    for (const Case& c : cases) {
        server.state().requestLog.clear();
        addChange(c.record, "Stok", "Kart", c.tur);
        answerWith("op-Product/listProduct", 200, R"({"status":"success","records":[]})");
        const SyncResult result = runSync();
        EXPECT_EQ(result, (SyncResult{true, c.message})) << c.tur;
        EXPECT_EQ(productCount(), c.productsLeft) << c.tur;
        const auto acks = sentTo("op-Product/markAsDeleteProduct");
        ASSERT_EQ(acks.size(), 1u) << c.tur;
        EXPECT_EQ(acks[0][c.ackKey], nlohmann::ordered_json::array({c.record, c.record})) << c.tur;
        const char* otherKey = std::string(c.ackKey) == "deleted_ids" ? "other_ids" : "deleted_ids";
        EXPECT_EQ(acks[0][otherKey], c.otherKeyValue) << c.tur;
    }
}

TEST_F(ChangeProcessingTest, OddEntriesAreSkippedOrOnlyMarkedUsed) {
    answerWith("op-Sync/listSynchronization", 200, R"({"status":"success","records":[
        {"id":"abc","record_id":"4","modul":"Stok","tip":"Kart","tur":"sil"},
        {"id":" 41 ","record_id":"","modul":"Cari","tip":"Kart","tur":"update"},
        {"id":"42","firmaid":"9","record_id":"x","modul":"Stok","tip":"kart","tur":"sil"},
        {"id":"43"}]})");
    const SyncResult result = runSync();
    EXPECT_EQ(result, (SyncResult{true, "Senkronizasyon tamamlandı. Yeni veri işlendi."}));
    EXPECT_EQ(productCount(), 400);
    EXPECT_TRUE(sentTo("op-Product/listProduct").empty());
    const auto stored =
        rows("SELECT vexa_id, firmaid, record_id, modul, tip, tur, is_used FROM sys_sync ORDER BY vexa_id");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].at("vexa_id"), DbValue(qint64(41)));
    EXPECT_EQ(stored[0].at("firmaid"), DbValue(QString("1")));
    EXPECT_EQ(stored[0].at("record_id"), DbValue(QString("")));
    EXPECT_EQ(stored[1].at("firmaid"), DbValue(QString("9")));
    EXPECT_EQ(stored[2].at("modul"), DbValue(QString("")));
    for (const Row& row : stored) {
        EXPECT_EQ(row.at("is_used"), DbValue(QString("1")));
    }
}

// A change whose list the server did not deliver to its end is neither applied as received, acknowledged nor
// marked used: the run fails and the next one fetches it again.
TEST_F(ChangeProcessingTest, ListNotReceivedLeavesTheChangeForTheNextRun) {
    enum class Change { price, deletion, parameter };
    const auto rule = [](const char* path, FaultAction action, int count, int delayMs) {
        FaultRule r;
        r.path = path;
        r.action = action;
        r.remaining = count;
        r.delayMs = delayMs;
        return r;
    };
    const char* products = "op-Product/listProduct";
    const FaultRule refused = statusFault(products, 500, {}, 1, QByteArray());
    const FaultRule passOnce = rule(products, FaultAction::None, 1, 0);
    const char* productsLost = "Ürün değişiklikleri sunucudan alınamadı";
    struct Case {
        const char* name;
        Change change;
        std::vector<FaultRule> faults;
        const char* message;
        bool timesOut = false;
    } cases[] = {
        {"price, refused", Change::price, {refused}, productsLost},
        {"price, connection dropped",
         Change::price,
         {rule(products, FaultAction::Close, 2, 0)},
         productsLost},
        {"price, timed out", Change::price, {rule(products, FaultAction::None, 1, 1500)}, productsLost, true},
        {"price, second page refused", Change::price, {passOnce, refused}, productsLost},
        {"deletion, refused", Change::deletion, {statusFault(products, 503, {})}, productsLost},
        {"parameter, refused",
         Change::parameter,
         {statusFault("op-Parameter/listParameter", 500, {})},
         "Parametre değişiklikleri sunucudan alınamadı"},
    };
    server.state().updatesSendWholeCatalogue = true; // two pages, so a second page can fail
    int product = 20;
    int deger = 3;
    for (const Case& c : cases) {
        ++product;
        const QString price = QStringLiteral("%1.25").arg(100 + product);
        const QString priceQuery =
            QStringLiteral("SELECT sales_price FROM sys_items WHERE vexa_id = %1").arg(product);
        const QString productQuery =
            QStringLiteral("SELECT COUNT(*) FROM sys_items WHERE vexa_id = %1").arg(product);
        const QString parameterQuery = "SELECT deger FROM sys_parametreler WHERE kod = '6-6' AND firmaid = 1";
        switch (c.change) {
        case Change::price:
            server.state().products.upsert(
                nlohmann::ordered_json{{"id", product}, {"sales_price", price.toStdString()}}, 1);
            addChange(product, "Stok", "Kart", "update");
            break;
        case Change::deletion:
            server.state().products.remove(product);
            addChange(product, "Stok", "Kart", "sil");
            break;
        case Change::parameter:
            ++deger;
            server.state().parameters.upsert(
                {{"id", 1}, {"firmaid", 1}, {"kod", "6-6"}, {"deger", std::to_string(deger)}});
            addChange(1, "GenelTanimlamalar", "Parametreler", "update");
            break;
        }
        const auto applied = [&] {
            switch (c.change) {
            case Change::price:
                return rows(priceQuery).at(0).at("sales_price") == DbValue(price);
            case Change::deletion:
                return scalar(productQuery) == 0;
            case Change::parameter:
                return scalar(parameterQuery) == deger;
            }
            return false;
        };
        for (const FaultRule& fault : c.faults) {
            addFault(fault);
        }
        if (c.timesOut) {
            base->setTimeoutsForTesting(BaseService::kConnectTimeout, std::chrono::milliseconds(300));
        }
        server.state().requestLog.clear();
        ::testing::internal::CaptureStderr();
        const SyncResult failed = runSync();
        ::testing::internal::GetCapturedStderr();
        base->setTimeoutsForTesting(BaseService::kConnectTimeout, BaseService::kReceiveTimeout);
        EXPECT_FALSE(failed.success) << c.name;
        EXPECT_TRUE(failed.message.startsWith(c.message)) << c.name << ": " << failed.message.toStdString();
        EXPECT_TRUE(failed.message.endsWith("sonraki senkronizasyonda yeniden denenecek.")) << c.name;
        EXPECT_TRUE(sentTo("op-Product/markAsDeleteProduct").empty()) << c.name;
        EXPECT_TRUE(sentTo("op-Parameter/markAsDeleteParameter").empty()) << c.name;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_sync WHERE is_used = '0'"), 1) << c.name;
        if (c.change != Change::price) { // a later page's failure may leave the first page's products written
            EXPECT_FALSE(applied()) << c.name;
        }

        server.state().faults.clear();
        const SyncResult next = runSync();
        EXPECT_TRUE(next.success) << c.name << ": " << next.message.toStdString();
        EXPECT_TRUE(applied()) << c.name;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_sync WHERE is_used = '0'"), 0) << c.name;
        EXPECT_EQ(runSync().message, "Verileriniz güncel. Yeni değişiklik bulunamadı.") << c.name;
    }
}

// Every commit of an incremental run waited for the disk: one changed product at 100,000 made thousands of
// syncs. Now the disk is synced before the acknowledgement and when the run ends.
TEST_F(ChangeProcessingTest, IncrementalRunSyncsTheDiskBeforeAcknowledgingAndAtTheEndOnly) {
    for (int id = 1; id <= 400; ++id) {
        server.state().products.upsert(nlohmann::ordered_json{{"id", id}, {"sales_price", "1,50"}}, 1);
        addChange(id, "Stok", "Kart", "update");
    }
    awaitTask(db->close()); // the next open goes through the counting layer
    std::atomic<int> syncs{0};
    FaultyVfs vfs;
    vfs.setRule([&syncs](const FaultyVfs::Call& call) {
        syncs += call.op == FaultyVfs::Op::sync ? 1 : 0;
        return SQLITE_OK;
    });
    ASSERT_TRUE(runSync().success);
    EXPECT_LE(syncs.load(), 6) << "about 12 units of writing, each committed";
    EXPECT_EQ(scalar("PRAGMA main.synchronous"), 2) << "commits wait for the disk again";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items WHERE sales_price = '1,50'"), 400);
    awaitTask(db->close()); // before the layer goes away
}

TEST_F(ChangeProcessingTest, ProductRecordWithoutAlternateUnitsRemovesTheStoredOnes) {
    const qint64 product = scalar("SELECT i.vexa_id FROM sys_items i JOIN sys_items_altbirimler a "
                                  "ON a.item_id = i.id LIMIT 1");
    ASSERT_GT(product, 0);
    server.state().products.upsert(nlohmann::ordered_json{{"id", product}, {"altbirim", nullptr}}, 1);
    addChange(static_cast<int>(product), "Stok", "Kart", "update");
    ASSERT_TRUE(runSync().success);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sys_items_altbirimler a JOIN sys_items i ON "
                                    "a.item_id = i.id WHERE i.vexa_id = %1")
                         .arg(product)),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sys_items WHERE vexa_id = %1").arg(product)), 1);
}

TEST_F(ChangeProcessingTest, ChangeLogEntriesSentAgainStayUsed) {
    // More entries than one unit of writing holds, so the slices meet too.
    std::vector<Row> entries;
    std::vector<qint64> ids;
    for (qint64 id = 1; id <= 600; ++id) {
        entries.push_back({{"vexa_id", id},
                           {"firmaid", QString("1")},
                           {"modul", QString("Cari")},
                           {"tip", QString("Kart")},
                           {"tur", QString("update")},
                           {"is_entegrated", QString("0")}});
        ids.push_back(id);
    }
    SyncRunGuard guard(*cache);
    guard.begin(SyncSession{1, 1, cache->getToken(), cache->getUserId()});
    SyncStore store(*db, guard);
    awaitTask(store.saveChangeEntries(entries));
    awaitTask(store.markAsUsed(ids));
    awaitTask(store.saveChangeEntries(entries)); // the server lists them again
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_sync"), 600);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_sync WHERE is_used = '1'"), 600);
    guard.end();
}

} // namespace
} // namespace tavrin::test
