/*
 * Tests how BaseService turns one HTTP call into a RawResponse: data, error text and status code.
 * Replies come from the fixture's back office with injected faults, from a raw peer that exposes
 * the request as sent, or from addresses that refuse, ignore or delay the client. A failure
 * without any reply leaves the status code empty, while an HTTP error keeps both its status and
 * its JSON. The TLS test at the end builds its own certificates and server instead of using the
 * fixture. Log lines are captured from stderr, in places to check them and elsewhere only to keep
 * the output quiet.
 */
#include "AwaitTask.h"
#include "BackofficeFixture.h"
#include "BackofficeServer.h"
#include "BackofficeState.h"
#include "ClosedLoopbackPort.h"
#include "RawHttpPeer.h"
#include "core/cache/CacheManager.h"
#include "core/services/BaseService.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using nlohmann::ordered_json;

namespace tavrin {
namespace {

// A loopback listener that nobody accepts from, its queue of completed connections filled: the kernel drops
// every further connection attempt, so a client's connect neither succeeds nor fails until the client gives
// up.
class UnansweredListener {
public:
    // Fills the queue by connecting until an attempt hangs. Whether this worked depends on the
    // kernel, so callers must check isFull() before relying on the listener.
    UnansweredListener() {
        m_server.setListenBacklogSize(0);
        m_server.listen(QHostAddress::LocalHost, 0);
        // Keeps Qt from taking connections off the queue, which would make room for new ones.
        m_server.pauseAccepting();
        // The kernel completes connections into the queue on its own; the first one it leaves hanging shows
        // that the queue is full.
        for (int i = 0; i < 8 && !m_full; ++i) {
            auto filler = std::make_unique<QTcpSocket>();
            filler->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
            // An attempt that is not connected within one second counts as left hanging. The loop
            // stops there, or after eight attempts if they all connect; m_full then stays false.
            m_full = !filler->waitForConnected(1000);
            // The sockets are kept because destroying them would close the connections that fill
            // the queue.
            m_fillers.push_back(std::move(filler));
        }
    }
    bool isFull() const { return m_full; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_fillers;
    bool m_full = false;
};

class BaseServiceTest : public test::BackofficeFixture {
protected:
    // Builds the service around the fixture's cache, so a token saved there by a test is the one
    // the service uses.
    BaseService serviceAt(const QString& apiUrl) { return BaseService(configFor(apiUrl), *cache); }
    // One prepared answer for the reset call. No reason means the standard phrase for the status;
    // an empty one is sent as empty, and the two give different error texts.
    static FaultRule resetFault(int status, std::optional<QByteArray> reason, QByteArray body) {
        return statusFault(QStringLiteral("op-Users/resetUser"), status, std::move(body), 1,
                           std::move(reason));
    }
};

// Only objects and arrays become data: a body of 42 still succeeds with status 200 but leaves data
// empty. For an HTTP error the reason phrase becomes the error, so the 404 row gives "Not Found"
// even though its JSON carries a message, and that JSON stays available as data.
TEST_F(BaseServiceTest, RepliesBecomeEnvelopes) {
    struct Case {
        const char* name;
        FaultRule fault;
        std::optional<ordered_json> data;
        std::optional<QString> error;
        std::optional<int> status;
        bool success;
    };
    FaultRule malformed;
    malformed.action = FaultAction::Malformed;
    FaultRule closed;
    closed.action = FaultAction::Close;
    closed.remaining = 3; // the HTTP client resends once on a dropped keep-alive connection
    const Case cases[] = {
        {"200 with empty body", resetFault(200, "OK", ""), std::nullopt, std::nullopt, 200, true},
        {"200 with a bare number", resetFault(200, "OK", "42"), std::nullopt, std::nullopt, 200, true},
        {"200 with an array", resetFault(200, "OK", "[1,2]"), ordered_json::array({1, 2}), std::nullopt, 200,
         true},
        {"404 with JSON message", resetFault(404, std::nullopt, R"({"message":"Yok"})"),
         ordered_json{{"message", "Yok"}}, QStringLiteral("Not Found"), 404, false},
        {"500 with empty reason phrase", resetFault(500, "", "sunucu hatası"), std::nullopt, QString(""), 500,
         false},
        {"200 with malformed body", malformed, std::nullopt, std::nullopt, 200, true},
    };
    BaseService service = serviceAt(server.baseUrl().toString());
    for (const Case& c : cases) {
        // Added just before its call, so that the rows do not consume one another's faults.
        addFault(c.fault);
        const RawResponse r = test::awaitTask(service.post("op-Users/resetUser", ordered_json::object()));
        EXPECT_EQ(r.data, c.data) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.statusCode, c.status) << c.name;
        EXPECT_EQ(r.isSuccess(), c.success) << c.name;
    }

    // Kept out of the table because the exact transport text is not fixed here; it only has to
    // exist and not be empty, with neither status nor data.
    addFault(closed);
    const RawResponse dropped = test::awaitTask(service.post("op-Users/resetUser", ordered_json::object()));
    EXPECT_FALSE(dropped.statusCode);
    EXPECT_FALSE(dropped.data);
    ASSERT_TRUE(dropped.error);
    EXPECT_FALSE(dropped.error->isEmpty());
}

TEST_F(BaseServiceTest, ServerRefusalKeepsItsJsonAndLogsOneLine) {
    BaseService service = serviceAt(server.baseUrl().toString());
    ::testing::internal::CaptureStderr();
    // No session: the back office refuses with 401 and a JSON message.
    const RawResponse r =
        test::awaitTask(service.post("op-Sync/listSynchronization", ordered_json::object()));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.statusCode, 401);
    EXPECT_EQ(r.error, QStringLiteral("Unauthorized"));
    ASSERT_TRUE(r.data);
    EXPECT_TRUE(r.data->contains("message"));
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(log.rfind("[BaseService] HTTP Error: ", 0), 0u) << log;
    EXPECT_NE(log.find(" - {\"message\""), std::string::npos) << log;
}

// A port that was bound and released again gives an address without a listener, so the connection
// itself fails.
TEST_F(BaseServiceTest, NoServerListeningGivesTransportErrorWithoutStatus) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 freePort = probe.serverPort();
    probe.close();
    BaseService service = serviceAt(QStringLiteral("http://127.0.0.1:%1").arg(freePort));
    ::testing::internal::CaptureStderr();
    const RawResponse r = test::awaitTask(service.post("op-Users/login", ordered_json::object(), false));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.statusCode);
    EXPECT_FALSE(r.data);
    ASSERT_TRUE(r.error);
    EXPECT_FALSE(r.error->isEmpty());
    // The log line ends with the reply's JSON; with no reply, "null" stands in its place.
    EXPECT_NE(log.find(" - null"), std::string::npos) << log;
}

// The connection is made at once on loopback, so what runs out is the wait for the reply: the
// server holds it back for 3000 ms, far beyond the 300 ms allowed.
TEST_F(BaseServiceTest, ReceiveTimeoutEndsTheCall) {
    FaultRule slow;
    slow.path = QStringLiteral("op-Users/login");
    slow.delayMs = 3000;
    addFault(slow);
    BaseService service = serviceAt(server.baseUrl().toString());
    service.setTimeoutsForTesting(2000ms, 300ms);
    ::testing::internal::CaptureStderr();
    const RawResponse r = test::awaitTask(service.post("op-Users/login", ordered_json::object(), false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.statusCode);
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.error->startsWith("Yanıt zaman aşımı")) << r.error->toStdString();
}

TEST_F(BaseServiceTest, ConnectTimeoutEndsACallToAnAddressThatNeverAnswers) {
    UnansweredListener listener;
    // If every filler connected, a call might connect too and the test would prove nothing, so it
    // stops here.
    ASSERT_TRUE(listener.isFull()) << "the kernel accepted every connection; nothing to time out against";
    BaseService service = serviceAt(listener.baseUrl());
    service.setTimeoutsForTesting(300ms, 300ms);
    ::testing::internal::CaptureStderr();
    // Without the connect time-out the call waits for the kernel to give up, minutes: awaitTask's bound fails
    // it.
    const RawResponse r =
        test::awaitTask(service.post("op-Users/login", ordered_json::object(), false), 10000);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.statusCode);
    EXPECT_FALSE(r.data);
    ASSERT_TRUE(r.error);
    // The text names the address that was tried and differs from the receive time-out's, so a user
    // can tell an unreachable server from a slow one.
    EXPECT_TRUE(r.error->startsWith(
        QStringLiteral("Bağlantı zaman aşımı: sunucuya bağlanılamadı (%1).").arg(listener.baseUrl())))
        << r.error->toStdString();
    EXPECT_NE(log.find("[BaseService] HTTP Error: Bağlantı zaman aşımı"), std::string::npos) << log;
}

TEST_F(BaseServiceTest, ARefusedConnectionNamesTheAddressAndWhatToCheck) {
    const QString address = test::closedLoopbackAddress();
    BaseService service = serviceAt(address);
    ::testing::internal::CaptureStderr();
    const RawResponse r = test::awaitTask(service.post("op-Users/login", ordered_json::object(), false));
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error,
              QStringLiteral("Sunucuya bağlanılamadı (%1): bağlantı reddedildi. Sunucunun çalıştığını, "
                             "adresi ve bağlantı noktasını (api_url ayarı) denetleyin.")
                  .arg(address));
    // The HTTP library's own English wording must not leak into the log beside the translated
    // text.
    EXPECT_EQ(log.find("Connection refused"), std::string::npos) << log;
}

// The Authorization header depends only on the stored token, while the body also depends on
// addToken. With "t-123" stored, addToken true replaces "caller" in the body and false keeps it,
// yet the header is sent both times. An empty stored token counts as none.
TEST_F(BaseServiceTest, TokenGoesIntoHeaderAndBodyOnlyWhenStoredAndNotEmpty) {
    // A raw peer is used because the request must be seen as sent, with headers and the unmasked
    // token.
    test::RawHttpPeer peer;
    BaseService service = serviceAt(peer.baseUrl());
    const ordered_json body{{"token", "caller"}, {"x", 1}};

    struct Case {
        std::optional<QString> stored;
        bool addToken;
        QByteArray authorization;
        std::string bodyToken;
    } cases[] = {
        {std::nullopt, true, {}, "caller"},
        {QString(""), true, {}, "caller"},
        {QString("t-123"), true, "Bearer t-123", "t-123"},
        {QString("t-123"), false, "Bearer t-123", "caller"},
    };
    for (const auto& c : cases) {
        // The cache outlives a row, so each row sets its own starting state; clearing the session
        // is how "no token stored" is produced.
        if (c.stored) {
            test::awaitTask(cache->saveToken(*c.stored));
        } else {
            test::awaitTask(cache->clearSession());
        }
        // Emptied so that a request that was never sent cannot pass on what the previous row left
        // behind.
        peer.lastRequest.clear();
        const RawResponse r = test::awaitTask(service.post("op-Users/login", body, c.addToken));
        EXPECT_TRUE(r.isSuccess());
        // Callers pass only the last part of the path; the version and "api" prefix are added by
        // the service.
        EXPECT_TRUE(peer.lastRequest.startsWith("POST /v2.8.1/api/op-Users/login HTTP/1.1"));
        EXPECT_EQ(peer.header("Accept-Language"), "tr");
        // Presence is checked apart from the value, because a header sent empty and a header not
        // sent could both read as an empty value.
        EXPECT_EQ(peer.hasHeader("Authorization"), !c.authorization.isEmpty());
        EXPECT_EQ(peer.header("Authorization"), c.authorization);
        EXPECT_TRUE(peer.header("Content-Type").startsWith("application/json"));
        const auto sent = ordered_json::parse(peer.body().toStdString());
        EXPECT_EQ(sent["token"], c.bodyToken);
        EXPECT_EQ(sent["x"], 1);
    }
}

// The first two are plain HTTP to hosts outside the machine; the third is loopback but has a
// scheme other than HTTP. None may produce a status code, and the short wait keeps a call that
// tries the network anyway from holding up the run.
TEST_F(BaseServiceTest, PlainHttpToANetworkHostIsRefusedBeforeSending) {
    for (const char* url : {"http://192.0.2.10", "http://backoffice.example", "ftp://127.0.0.1"}) {
        BaseService service = serviceAt(QString::fromLatin1(url));
        ::testing::internal::CaptureStderr();
        const RawResponse r =
            test::awaitTask(service.post("op-Users/login", ordered_json::object(), false), 2000);
        ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.statusCode) << url;
        ASSERT_TRUE(r.error) << url;
        EXPECT_FALSE(r.isSuccess());
    }
}

// A throw-away CA and a server certificate for 127.0.0.1 signed by it.
bool makeTestPki(const QString& dir) {
    // `set -e` ends the script at the first failing command, so the exit code speaks for all the
    // steps. The address goes into subjectAltName because clients match an IP address against that
    // entry. The folder is placed inside single quotes and so must not contain one.
    const QString script =
        QStringLiteral(
            "set -e; cd '%1';"
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TavrinTestCA -keyout ca.key -out "
            "ca.pem;"
            "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr;"
            "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf;"
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "
            "ext.cnf "
            "-out server.pem")
            .arg(dir);
    QProcess openssl;
    openssl.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    // False also when bash cannot be started or the keys take longer than a minute.
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

// The same server is called with its CA configured, with no CA, and with the CA named by the
// standard variable. Only the middle call may fail, and it must fail before any request reaches
// the server.
TEST(BaseServiceTls, VerifiesTheBackOfficeAgainstTheConfiguredCa) {
    QTemporaryDir pki;
    ASSERT_TRUE(makeTestPki(pki.path()));
    BackofficeServer server;
    server.loadCatalog(BackofficeServer::defaultCatalogPath());
    QString error;
    ASSERT_TRUE(server.useTls(pki.filePath("server.pem"), pki.filePath("server.key"), &error))
        << error.toStdString();
    ASSERT_NE(server.listenOnLoopback(0), 0);
    const QString url = server.baseUrl().toString();
    ASSERT_TRUE(url.startsWith("https://"));

    QTemporaryDir home;
    CacheManager cache(home.path());
    test::awaitTask(cache.init());
    const ordered_json credentials{{"username", "demo"}, {"password", "demo1234"}};

    // The deployment names the private CA through the environment.
    qputenv("TAVRIN_API_URL", url.toUtf8());
    qputenv("TAVRIN_CA_FILE", pki.filePath("ca.pem").toUtf8());
    BaseService trusting(DeploymentConfig::load(), cache);
    // The first service already has its configuration, so removing the variable affects only the
    // next load(): the same address, but no CA.
    qunsetenv("TAVRIN_CA_FILE");
    BaseService untrusting(DeploymentConfig::load(), cache);
    // The environment belongs to the whole process, so it is cleared for later tests. No ASSERT
    // stands between setting and clearing, which could otherwise return early and leave a variable
    // set.
    qunsetenv("TAVRIN_API_URL");
    const RawResponse ok = test::awaitTask(trusting.post("op-Users/login", credentials, false));
    EXPECT_TRUE(ok.isSuccess()) << (ok.error ? ok.error->toStdString() : "");
    // A refusal over TLS still carries the reason phrase (HTTP/1.1: HTTP/2 replies have none).
    ::testing::internal::CaptureStderr();
    const RawResponse wrongPassword = test::awaitTask(
        trusting.post("op-Users/login", ordered_json{{"username", "demo"}, {"password", "yanlis"}}, false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(wrongPassword.statusCode, 401);
    EXPECT_EQ(wrongPassword.error, QStringLiteral("Unauthorized"));
    const size_t callsAfterTrusted = server.state().requestLog.size();
    // The accepted sign-in and the one with the wrong password both reached the server; this count
    // is the baseline for the refused call.
    EXPECT_EQ(callsAfterTrusted, 2u);

    ::testing::internal::CaptureStderr();
    const RawResponse refused = test::awaitTask(untrusting.post("op-Users/login", credentials, false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(refused.statusCode);
    ASSERT_TRUE(refused.error);
    // The operator learns which server, why, and which setting takes the authority.
    EXPECT_TRUE(
        refused.error->startsWith(QStringLiteral("Sunucunun sertifikasına güvenilmiyor (%1): "
                                                 "sertifikayı veren yetkili tanınmıyor.")
                                      .arg(QStringLiteral("https://127.0.0.1:%1").arg(QUrl(url).port()))))
        << refused.error->toStdString();
    EXPECT_TRUE(refused.error->contains(QStringLiteral("ca_file"))) << refused.error->toStdString();
    EXPECT_EQ(server.state().requestLog.size(), callsAfterTrusted) << "nothing reached the server";

    // The standard variable names the authority as well as the setting does.
    qputenv("SSL_CERT_FILE", pki.filePath("ca.pem").toUtf8());
    // Built directly with no CA file in the configuration, so the certificate can be accepted only
    // through SSL_CERT_FILE, which stays set until the call has finished.
    BaseService standard(DeploymentConfig{url, url, QStringLiteral("0"), QString()}, cache);
    const RawResponse viaStandardVariable =
        test::awaitTask(standard.post("op-Users/login", credentials, false));
    qunsetenv("SSL_CERT_FILE");
    EXPECT_TRUE(viaStandardVariable.isSuccess())
        << (viaStandardVariable.error ? viaStandardVariable.error->toStdString() : "");
}

} // namespace
} // namespace tavrin
