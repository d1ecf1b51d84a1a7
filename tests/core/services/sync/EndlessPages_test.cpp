// A server that answers every product page with the same records: without a check the paging loops would
// ask for ever. The run ends with an error at the first repeated page, within the test's time-out.

#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrin::test {
namespace {

// Loopback HTTP peer answering by path: one change-log entry for a product, the same 200 products for every
// product page, empty lists elsewhere. Each request is answered on its own connection.
class RepeatingServer {
public:
    RepeatingServer() {
        nlohmann::ordered_json products = nlohmann::ordered_json::array();
        // 200 records fill a page of the size the client requests, so no page looks like the last
        // one.
        for (int id = 1; id <= 200; ++id) {
            products.push_back({{"id", id}, {"name", "Ürün " + std::to_string(id)}, {"firmaid", 1}});
        }
        m_productPage = QByteArray::fromStdString(nlohmann::ordered_json{{"records", products}}.dump());
        // Port 0 lets the system pick a free port; url() reads it back, so its result is only
        // useful after this call.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // A request may arrive in several pieces, so each socket gets its own buffer, kept
                // alive by the lambda that fills it.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, buffer] { answerWhenComplete(*socket, *buffer); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int productPagesServed = 0;

private:
    void answerWhenComplete(QTcpSocket& socket, QByteArray& buffer) {
        buffer += socket.readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        const QByteArray head = buffer.left(headerEnd).toLower();
        const qsizetype lengthAt = head.indexOf("content-length:");
        // The header name with its colon is 15 characters, so the value runs from there to the end
        // of that line: "Content-Length: 12" gives 12. A request without the header counts as
        // having no body.
        const int length =
            lengthAt < 0
                ? 0
                : head.mid(lengthAt + 15, head.indexOf('\r', lengthAt) - lengthAt - 15).trimmed().toInt();
        // The 4 bytes are the blank-line separator found above. Until the whole body is in, the
        // next readyRead goes on with the same buffer.
        if (buffer.size() < headerEnd + 4 + length) {
            return;
        }
        const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
        QByteArray body = R"({"records":[]})";
        if (requestLine.contains("op-Product/listProduct")) {
            ++productPagesServed;
            body = m_productPage;
        } else if (requestLine.contains("op-Sync/listSynchronization")) {
            // The unforced run needs a change to act on; with an empty change log it would report
            // that nothing is new and fetch no products.
            body = R"({"records":[{"id":"1","modul":"Stok","tip":"Kart","tur":"update","record_id":"5"}]})";
        }
        // The length counts bytes, not characters: the Ü and ü in the product names take two bytes
        // each in UTF-8.
        socket.write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Bytes still waiting are written before the socket closes; its disconnected signal then
        // deletes it.
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_productPage;
};

TEST(EndlessPagesTest, ARepeatedProductPageEndsTheRunWithAnError) {
    struct Case {
        const char* name;
        bool force; // a first download, or the change log's product group over a stored product
    } cases[] = {{"first download", true}, {"change log", false}};
    // Both cases build their own directory, server, cache and database, so the counts below start
    // from zero each time.
    for (const Case& c : cases) {
        QTemporaryDir home;
        RepeatingServer server;
        CacheManager cache(home.filePath("prefs"));
        awaitTask(cache.init());
        awaitTask(cache.saveToken("t"));
        awaitTask(cache.saveFirmaAndSube(1, {}, {}, {}));
        BaseService base(DeploymentConfig{server.url(), server.url(), "0", {}}, cache);
        DatabaseManager db(home.filePath("tavrin.db"));
        // A stored product keeps the unforced run from turning into a full download, which an
        // empty product table would cause. Its vexa_id 999 lies outside the served 1 to 200, so no
        // page overwrites it.
        awaitTask(db.run([](Executor& e) {
            e.execute("INSERT INTO sys_items (vexa_id, name, firmaid) VALUES (999, 'Eski', 1)");
        }));
        ManualScheduler scheduler;
        SyncService sync(base, cache, db, scheduler, home.filePath("sync.lock"));

        ::testing::internal::CaptureStderr();
        const SyncResult result = awaitTask(sync.syncAll(c.force), 30000);
        ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(result.success) << c.name;
        // The message counts pages from 1, so its page 2 is the second request.
        EXPECT_TRUE(
            result.message.startsWith("Senkronizasyon sırasında hata oluştu: Exception: Sunucu daha önce "
                                      "gönderdiği ürünleri 2. sayfada yeniden gönderdi"))
            << c.name << ": " << result.message.toStdString();
        EXPECT_EQ(server.productPagesServed, 2) << c.name;
        auto counting = db.getTotalProductsCount();
        // 200 products from the first page plus the stored 999 make 201; the repeated page adds
        // none.
        EXPECT_EQ(awaitTask(std::move(counting)), 201) << c.name << ": the first page is kept";
        EXPECT_FALSE(sync.isSyncing()) << c.name;
    }
}

} // namespace
} // namespace tavrin::test
