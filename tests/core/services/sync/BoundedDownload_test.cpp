// A first download that the server's replies would make endless or enormous ends with a clear message, and
// the pending-download flag keeps the next run a full one: a reply of tiny values is refused before it is
// decoded, a page whose records are not products fails, and a server that keeps inventing products or a disk
// that runs out of room stops the download.

#include "SyncFixture.h"
#include "core/services/ProductPageReader.h"
#include "core/services/ReplyBody.h"

#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

class BoundedDownloadTest : public SyncFixture {
protected:
    void addPageFault(FaultRule rule) {
        rule.path = QStringLiteral("op-Product/listProduct");
        addFault(std::move(rule));
    }
    // The run failed with `text` in its message, nothing was taken for a whole catalogue, and a clean run
    // afterwards downloads the server's exact catalogue.
    void expectFailedThenRecovered(const SyncResult& result, const QString& text) {
        EXPECT_FALSE(result.success) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(text)) << result.message.toStdString();
        EXPECT_TRUE(cache->isFullDownloadPending());
        server.state().faults.clear();
        sync->setDownloadLimits({});
        const SyncResult clean = runSync();
        EXPECT_TRUE(clean.success) << clean.message.toStdString();
        EXPECT_FALSE(cache->isFullDownloadPending());
        // every product of the server (a full download leaves rows it no longer sends, invented ones too)
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items WHERE vexa_id < 1000000000"), 400);
    }
};

TEST_F(BoundedDownloadTest, RepliesOfTinyValuesAreRefusedBeforeTheyAreDecoded) {
    struct Case {
        const char* name;
        QByteArray body;
    };
    const qint64 values = ReplyBody::kMaxValues + 1;
    const std::vector<Case> cases{
        {"numbers", "[" + QByteArray("0,").repeated(values) + "0]"},
        {"members", "{" + QByteArray(R"("a":0,)").repeated(values) + R"("b":0})"},
        {"empty lists", "[" + QByteArray("[],").repeated(values / 2) + "0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyBody::Decoded decoded = ReplyBody::read(c.body);
        EXPECT_TRUE(decoded.tooManyValues);
        EXPECT_FALSE(decoded.value.has_value());
        ProductPageReader reader(1, QStringLiteral("2026-01-01T00:00:00"));
        const ReplyBody::Decoded scanned = reader.read(R"({"records":)" + c.body + "}");
        EXPECT_TRUE(scanned.tooManyValues);
        EXPECT_FALSE(reader.takeRecords().has_value());
    }
    // Commas and brackets inside texts are not values.
    const QByteArray inText = R"({"records":[],"message":")" + QByteArray(",[{").repeated(values) + R"("})";
    EXPECT_FALSE(ReplyBody::read(inText).tooManyValues);
}

TEST_F(BoundedDownloadTest, AProductPageThatIsNotProductRecordsFailsTheRun) {
    struct Case {
        const char* name;
        FaultRule fault;
        QString message;
    };
    FaultRule tiny;
    tiny.action = FaultAction::TinyValues;
    tiny.bytes = 8 * 1024 * 1024;
    const QString notProducts = QStringLiteral("ürün kaydı olmayan öğe var");
    const std::vector<Case> cases{
        {"a reply of tiny values", tiny, QStringLiteral("çok fazla değer")},
        {"numbers", statusFault({}, 200, R"({"records":[1,2,3]})"), notProducts},
        {"objects without an id", statusFault({}, 200, R"({"records":[{},{"name":"x"}]})"), notProducts},
        {"a product among other things", statusFault({}, 200, R"({"records":[{"id":5,"name":"x"},"y"]})"),
         notProducts},
        {"more records than a page can hold",
         statusFault({}, 200,
                     R"({"records":[)" + QByteArray(R"({"id":1},)").repeated(ProductPageReader::kMaxRecords) +
                         R"({"id":2}]})"),
         QStringLiteral("ürün sayfası çok büyük")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        awaitTask(db->clearAllTables());
        addPageFault(c.fault);
        expectFailedThenRecovered(runSync(true), c.message);
    }
}

TEST_F(BoundedDownloadTest, AServerThatKeepsInventingProductsIsStoppedAtTheBound) {
    FaultRule inventing;
    inventing.action = FaultAction::Inventing;
    inventing.remaining = 1000;
    addPageFault(inventing);
    sync->setDownloadLimits({.maxProducts = 1000});
    const SyncResult result = runSync(true);
    // the sixth page of 200 goes beyond the bound: it is not written, and no seventh is asked for
    EXPECT_EQ(server.state().faults.pending(), 1000 - 6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sys_items"), 1000);
    expectFailedThenRecovered(result, QStringLiteral("sunucu 1000 üründen fazlasını gönderdi"));
}

TEST_F(BoundedDownloadTest, ADiskRunningOutOfRoomStopsTheDownload) {
    sync->setDownloadLimits({.minFreeDiskBytes = std::numeric_limits<qint64>::max()});
    expectFailedThenRecovered(runSync(true), QStringLiteral("diskte yeterli boş alan yok"));
}

} // namespace
} // namespace tavrin::test
