/*
 * Runs whole product downloads against a simulated back office and checks the requests sent, the
 * progress reported, the rows stored and the state left behind. A test first prepares the server,
 * with another catalogue or with fault rules that replace single answers, then starts a run and
 * compares its result with the database and the cache. The fixture's server, cache, database and
 * sync service are shared by the runs within one test, so a later run sees what an earlier one
 * stored. Tests that look at the database in mid-download queue a query from the progress callback
 * and await it after the run.
 */
#include "AwaitTask.h"
#include "CatalogGenerator.h"
#include "SyncFixture.h"
#include "core/database/BarcodeIndex.h"

#include <QDateTime>
#include <fstream>
#include <optional>

namespace tavrin::test {
namespace {

using FullDownloadTest = SyncFixture;
using Progress = std::vector<std::pair<QString, double>>;

// Pages 0 and 1 bring 200 products each; the third request finds nothing more and ends the
// download without a progress report of its own.
TEST_F(FullDownloadTest, FourHundredProductsTakeThreeRequestsAndReportEveryPage) {
    const SyncResult result = runSync(false); // empty product table: a full run without forcing
    EXPECT_EQ(result, (SyncResult{true, "400 ürün başarıyla indirildi."}));

    const auto pages = sentTo("op-Product/listProduct");
    ASSERT_EQ(pages.size(), 3u);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(pages[page]["page"], page);
        // Despite its name, offset carries the page size: it stays at 200 while page moves on.
        EXPECT_EQ(pages[page]["offset"], 200);
        EXPECT_EQ(pages[page]["type"], "update");
        EXPECT_EQ(pages[page]["subeid"], 1);
        // The range's end must never pass while the terminal is in use, or a back office that honours it
        // stops sending changes.
        const QDateTime end = QDateTime::fromString(
            QString::fromStdString(pages[page]["end_date"].get<std::string>()), "yyyy-MM-dd HH:mm:ss");
        ASSERT_TRUE(end.isValid()) << pages[page]["end_date"];
        EXPECT_GT(end, QDateTime::currentDateTime().addYears(10));
    }
    ASSERT_EQ(sentTo("op-Parameter/listParameter").size(), 1u);
    EXPECT_EQ(sentTo("op-Parameter/listParameter")[0]["offset"], 500);

    // The fraction starts at 0.15 and grows by 0.05 with each page after the first, so page 2
    // reports 0.2.
    const Progress expected{{"İlk kurulum yapılıyor, parametreler indiriliyor...", 0.05},
                            {"Ürünler indiriliyor...", 0.15},
                            {"200 ürün indirildi (Sayfa: 1)...", 0.15},
                            {"400 ürün indirildi (Sayfa: 2)...", 0.2},
                            {"Senkronizasyon tamamlandı!", 1.0}};
    // The loop below indexes progress by the expected size, so a shorter list has to stop the test
    // here.
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(progress[i].first, expected[i].first);
        EXPECT_DOUBLE_EQ(progress[i].second, expected[i].second);
    }

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 400);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM sys_items_altbirimler"), 0);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM sys_parametreler WHERE firmaid = 1 AND subeid = '1'"), 0);
    EXPECT_TRUE(cache->getLastSyncTime());
    EXPECT_FALSE(sync->isSyncing());
}

TEST_F(FullDownloadTest, FractionStopsGrowingAtTheSeventeenthPage) {
    const QString catalog = home.filePath("catalog-5000.json");
    {
        std::ofstream out(catalog.toStdString());
        // 5000 products make exactly 25 full pages, enough to go well past the page where the
        // fraction stops.
        CatalogGenerator().write(out, 25 * 200);
    }
    server.loadCatalog(catalog, QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR "/storage"));
    EXPECT_EQ(runSync(true).message, "5000 ürün başarıyla indirildi.");
    std::vector<double> pages;
    for (const auto& [text, fraction] : progress) {
        if (text.contains("(Sayfa: ")) {
            pages.push_back(fraction);
        }
    }
    ASSERT_EQ(pages.size(), 25u);
    // Index 15 is page 16: 0.15 + 15 × 0.05 = 0.9. Page 17 reaches 0.95 and later pages stay
    // there; without the limit page 25 would report 1.35.
    EXPECT_DOUBLE_EQ(pages[15], 0.9);
    for (size_t page = 16; page < 25; ++page) {
        EXPECT_DOUBLE_EQ(pages[page], 0.95) << "page " << page + 1;
    }
}

TEST_F(FullDownloadTest, ForcedRunOverStoredProductsUpdatesInPlace) {
    downloadEverything();
    // Pairing id with vexa_id shows an update in place: a product deleted and inserted again could
    // keep its vexa_id but get another id.
    const auto before = rows("SELECT id, vexa_id FROM sys_items ORDER BY vexa_id LIMIT 3");
    EXPECT_EQ(runSync(true).message, "400 ürün başarıyla indirildi.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 400);
    EXPECT_EQ(rows("SELECT id, vexa_id FROM sys_items ORDER BY vexa_id LIMIT 3"), before);
    // Forcing bypasses the change log even though products are stored.
    EXPECT_EQ(sentTo("op-Sync/listSynchronization").size(), 0u);
}

// PRAGMA synchronous: 1 NORMAL (commits do not wait for the disk), 2 FULL.
TEST_F(FullDownloadTest, CommitsWaitForTheDiskAgainOnceAFullDownloadEnds) {
    // Asked while the first page's report is made, so it runs on the worker between the pages' units.
    std::optional<QCoro::Task<std::optional<qint64>>> duringPages;
    const SyncResult completed =
        awaitTask(sync->syncAll(true, [this, &duringPages](const QString& text, double) {
            // The closing bracket matters: without it the text would also match pages 10 to 19 of
            // a longer download.
            if (text.contains("(Sayfa: 1)")) {
                duringPages = db->run([](Executor& e) { return e.queryInteger("PRAGMA main.synchronous"); });
            }
        }));
    ASSERT_TRUE(completed.success);
    // If the page's text never came, the optional is still empty and must not be dereferenced.
    ASSERT_TRUE(duringPages);
    EXPECT_EQ(awaitTask(std::move(*duringPages)), 1);
    EXPECT_EQ(scalar("PRAGMA main.synchronous"), 2) << "completed";
    EXPECT_FALSE(cache->isFullDownloadPending());

    // The second run fails on its first page. The setting has to come back on this path too, while
    // the download stays marked as pending.
    answerWith("op-Product/listProduct", 503, R"({"message":"bakımda"})");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(runSync(true).success);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(scalar("PRAGMA main.synchronous"), 2) << "failed";
    EXPECT_TRUE(cache->isFullDownloadPending());
}

// The rows go in without per-row index work; meanwhile lookups run the literal queries; at the end the index
// is filled in one pass, as the triggers would have kept it.
TEST_F(FullDownloadTest, BarcodeIndexIsFilledInOnePassAtTheEnd) {
    const auto indexState = [](Executor& e) {
        // Rows with a negative kind are left out of the count, and -1 keeps a missing result apart
        // from a real zero.
        return std::pair(BarcodeIndex::current(e).usesIndex(),
                         e.queryInteger("SELECT COUNT(*) FROM barcode_codes WHERE kind >= 0").value_or(-1));
    };
    std::optional<QCoro::Task<std::pair<bool, qint64>>> duringPages;
    const SyncResult completed =
        awaitTask(sync->syncAll(true, [this, &duringPages, indexState](const QString& text, double) {
            if (text.contains("(Sayfa: 1)")) {
                duringPages = db->run(indexState);
            }
        }));
    ASSERT_TRUE(completed.success);
    ASSERT_TRUE(duringPages);
    // During the pages lookups bypass the index, and it holds no codes yet.
    EXPECT_EQ(awaitTask(std::move(*duringPages)), std::pair(false, qint64(0)));
    const auto [used, entries] = awaitTask(db->run(indexState));
    EXPECT_TRUE(used);
    // Read before the rebuild, which serves as the reference. Sorting by all three columns makes
    // the comparison independent of the order in which rows were inserted.
    const auto indexed = rows("SELECT kind, code, row_id FROM barcode_codes ORDER BY 1, 2, 3");
    awaitTask(db->rebuildBarcodeIndex());
    EXPECT_EQ(rows("SELECT kind, code, row_id FROM barcode_codes ORDER BY 1, 2, 3"), indexed);
    // Two empty indexes would also compare equal, so the run must have produced a fair number of
    // entries.
    EXPECT_GT(entries, 50);
}

// A forced run over a stored catalogue leaves the index answering: the literal queries would keep every
// scan of a large store's download waiting.
TEST_F(FullDownloadTest, AForcedRunOverStoredProductsKeepsTheIndexAnswering) {
    // This first download is what sets the case apart from the previous test: the forced run now
    // starts with products in the table.
    downloadEverything();
    std::optional<QCoro::Task<bool>> duringPages;
    const SyncResult completed =
        awaitTask(sync->syncAll(true, [this, &duringPages](const QString& text, double) {
            if (text.contains("(Sayfa: 1)")) {
                duringPages = db->run([](Executor& e) { return BarcodeIndex::current(e).usesIndex(); });
            }
        }));
    ASSERT_TRUE(completed.success);
    ASSERT_TRUE(duringPages);
    EXPECT_TRUE(awaitTask(std::move(*duringPages)));
}

// Parameters are fetched before products, so they are already stored when the first product page
// fails.
TEST_F(FullDownloadTest, RefusedFirstPageFailsTheRunAndKeepsParameters) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QString message;
    } cases[] = {
        {"refused with a reason phrase", 503, R"({"message":"bakımda"})",
         "Senkronizasyon sırasında hata oluştu: Exception: Service Unavailable"},
        {"good status without a body", 200, "",
         "Senkronizasyon sırasında hata oluştu: Exception: Sunucudan ürünler alınamadı"},
    };
    for (const Case& c : cases) {
        answerWith("op-Product/listProduct", c.status, c.body);
        ::testing::internal::CaptureStderr();
        const SyncResult result = runSync(true);
        ::testing::internal::GetCapturedStderr();
        // For the 503 the message quotes the status's reason phrase, not the body's own text; a
        // 200 without a body gets a fixed text instead.
        EXPECT_EQ(result, (SyncResult{false, c.message})) << c.name;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 0) << c.name;
        EXPECT_GT(scalar("SELECT COUNT(*) FROM sys_parametreler"), 0) << c.name;
        EXPECT_FALSE(cache->getLastSyncTime()) << c.name;
        ASSERT_TRUE(cache->getLastSyncFailure()) << c.name;
        EXPECT_EQ(cache->getLastSyncFailure()->message, c.message) << c.name;
        EXPECT_FALSE(sync->isSyncing()) << c.name;
    }
}

// An empty list is a valid answer and ends the run well, unlike the missing body in the test
// above.
TEST_F(FullDownloadTest, EmptyFirstPageIsASuccessWithNoProducts) {
    answerWith("op-Product/listProduct", 200, R"({"records":[]})");
    EXPECT_EQ(runSync(true), (SyncResult{true, "0 ürün başarıyla indirildi."}));
    EXPECT_TRUE(cache->getLastSyncTime());
}

TEST_F(FullDownloadTest, RefusedLaterPageKeepsWhatCameBefore) {
    // A rule is used up by one matching request, in the order added. This one changes nothing and
    // only absorbs page 0, so the 500 added after it hits page 1.
    FaultRule pageZeroPasses;
    pageZeroPasses.path = "op-Product/listProduct";
    pageZeroPasses.action = FaultAction::None;
    server.state().faults.add(pageZeroPasses);
    answerWith("op-Product/listProduct", 500, {});
    ::testing::internal::CaptureStderr();
    const SyncResult result = runSync(true);
    ::testing::internal::GetCapturedStderr();
    // Once a page is stored, a refused later page ends the run as a success with the count so far,
    // whereas a refused first page fails it.
    EXPECT_EQ(result, (SyncResult{true, "200 ürün başarıyla indirildi."}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 200);
    EXPECT_TRUE(cache->getLastSyncTime());

    // The download did not reach its last page: the next plain run downloads everything again rather than
    // reading the change log over a cut catalogue, and once it finishes, runs are incremental again.
    EXPECT_EQ(runSync(), (SyncResult{true, "400 ürün başarıyla indirildi."}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 400);
    EXPECT_EQ(runSync(), (SyncResult{true, "Verileriniz güncel. Yeni değişiklik bulunamadı."}));
}

// A page is stored whole or not at all: the first record is readable, yet the second one's
// sales_price keeps both out of the table.
TEST_F(FullDownloadTest, UnreadableProductFailsTheRunWithoutWritingItsPage) {
    answerWith("op-Product/listProduct", 200,
               R"({"records":[{"id":1,"name":"Su"},{"id":2,"sales_price":5}]})");
    ::testing::internal::CaptureStderr();
    const SyncResult result = runSync(true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.startsWith("Senkronizasyon sırasında hata oluştu: "))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains("sales_price")) << result.message.toStdString();
    EXPECT_NE(log.find("[SyncService] Hata: "), std::string::npos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 0);
}

// The first record uses code and value, the second kod and deger, and both fill the same columns.
// The number 3 is stored as text, the id "7" becomes an integer, 5.0 is stored as null, and the
// bare 5 between them is skipped. The records carry no subeid, so the stored one comes from the
// run.
TEST_F(FullDownloadTest, ParameterElementsMapCodeAndValueAndSkipNonObjects) {
    answerWith("op-Parameter/listParameter", 200,
               R"({"records":[{"id":"7","code":"9-9","value":3,"aciklama":null}, 5,
                              {"id":5.0,"kod":"6-6","deger":"2","aciklama":"Seviye"}]})");
    runSync(true);
    const auto stored =
        rows("SELECT vexa_id, kod, deger, aciklama, subeid FROM sys_parametreler ORDER BY kod DESC");
    // Descending kod puts 9-9 before 6-6, which fixes the two indexes used below.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], (Row{{"vexa_id", qint64(7)},
                              {"kod", QString("9-9")},
                              {"deger", QString("3")},
                              {"aciklama", DbValue()},
                              {"subeid", QString("1")}}));
    EXPECT_EQ(stored[1], (Row{{"vexa_id", DbValue()},
                              {"kod", QString("6-6")},
                              {"deger", QString("2")},
                              {"aciklama", QString("Seviye")},
                              {"subeid", QString("1")}}));
}

} // namespace
} // namespace tavrin::test
