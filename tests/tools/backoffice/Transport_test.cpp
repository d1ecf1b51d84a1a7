/*
 * Exercises the back office over real loopback sockets, both as an in-process BackofficeServer and
 * as the tavrin-backoffice executable, with plain HTTP and with HTTPS. ThrowawayCa writes keys and
 * certificates to a temporary directory; the server gets their paths, while the client gets the
 * authority through trusting(). Logins go through loginAt(), whose TLS argument decides whether
 * the client accepts the server's certificate. The executable's port is known only from its first
 * output line, so startExecutable() has to come before any request to it.
 */
#include "BackofficeFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>

namespace tavrin::test {
namespace {

using Json = nlohmann::ordered_json;

// A throw-away certificate authority and a server certificate for 127.0.0.1, made with openssl.
class ThrowawayCa {
public:
    ThrowawayCa() {
        QFile ext(path("server.ext"));
        ext.open(QIODevice::WriteOnly);
        // Clients connect by address, so the certificate needs an IP entry among its alternative
        // names; a DNS entry would not match 127.0.0.1.
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        // Closing flushes the text to disk before the third openssl call reads the file by name.
        ext.close();
        // The order matters: the authority's key and certificate, then the server's key and
        // request, then the signing that reads them all. The first failure ends the chain and
        // leaves ok() false. With -nodes the keys have no passphrase, so nothing prompts for one.
        m_ok = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("ca.key"), "-out",
                    path("ca.pem"), "-days", "2", "-subj", "/CN=Tavrin Test CA"}) &&
               run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", path("server.key"), "-out",
                    path("server.csr"), "-subj", "/CN=127.0.0.1"}) &&
               run({"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey",
                    path("ca.key"), "-CAcreateserial", "-out", path("server.pem"), "-days", "2", "-extfile",
                    path("server.ext")});
    }

    bool ok() const { return m_ok; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A TLS configuration that trusts only this authority.
    QSslConfiguration trusting() const {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Replaces the default list instead of adding to it, so the system's authorities do not
        // count for this configuration.
        config.setCaCertificates(QSslCertificate::fromPath(path("ca.pem")));
        return config;
    }

private:
    static bool run(const QStringList& args) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), args);
        // waitForFinished is false after 30 seconds and also when openssl cannot be started, so a
        // machine without it ends up with ok() false.
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    }

    // The files disappear with this object, so it must outlive every use of its paths.
    QTemporaryDir m_dir;
    bool m_ok = false;
};

class BackofficeTransport : public BackofficeFixture {
protected:
    HttpResult loginAt(const QUrl& apiUrl, const QSslConfiguration* tls, const char* user = "demo",
                       const char* password = "demo1234") {
        // The path is appended as text, so apiUrl must already end in a slash.
        QNetworkRequest request(QUrl(apiUrl.toString() + "op-Users/login"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // Without a configuration the request uses Qt's defaults, which do not know the throw-away
        // authority.
        if (tls != nullptr) {
            request.setSslConfiguration(*tls);
        }
        const QByteArray body =
            QByteArray::fromStdString(Json{{"username", user}, {"password", password}}.dump());
        return send(request, &body);
    }

    // Starts the executable and reads the first line it prints.
    QString startExecutable(QProcess& process, const QStringList& args) {
        process.start(QStringLiteral(TAVRIN_BIN_DIR "/tavrin-backoffice"), args);
        if (!process.waitForStarted(10000)) {
            return {};
        }
        // Output may arrive in pieces, so this waits for a whole line. On a timeout or an early
        // exit the loop ends too, and the caller gets whatever text there is, possibly none.
        while (!process.canReadLine() && process.waitForReadyRead(15000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    static void stop(QProcess& process) {
        process.kill(); // our own child, by its handle
        process.waitForFinished(5000);
    }
};

TEST_F(BackofficeTransport, ServesHttpsWithTheGivenCertificate) {
    const ThrowawayCa ca;
    ASSERT_TRUE(ca.ok());
    BackofficeServer server;
    server.loadCatalog(s_dir->filePath("catalog.json"));
    QString error;
    ASSERT_TRUE(server.useTls(ca.path("server.pem"), ca.path("server.key"), &error)) << error.toStdString();
    ASSERT_NE(server.listenOnLoopback(0), 0);
    EXPECT_TRUE(server.baseUrl().toString().startsWith("https://127.0.0.1:"));

    const QSslConfiguration trusting = ca.trusting();
    const HttpResult trusted = loginAt(server.apiUrl(), &trusting);
    EXPECT_EQ(trusted.status, 200);
    EXPECT_TRUE(trusted.json()["token"].is_string());

    m_network.clearConnectionCache(); // or the trusted connection would be reused
    const HttpResult untrusted = loginAt(server.apiUrl(), nullptr);
    // The handshake fails before any HTTP answer exists, hence status 0 and not an HTTP error
    // code.
    EXPECT_EQ(untrusted.status, 0);
    EXPECT_EQ(untrusted.error, QNetworkReply::SslHandshakeFailedError);

    BackofficeServer broken;
    EXPECT_FALSE(broken.useTls(ca.path("server.pem"), ca.path("missing.key"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(BackofficeTransport, ExecutablePrintsItsAddressFirstAndServesTheSample) {
    QProcess process;
    const QString first = startExecutable(process, {"--port", "0"});
    // The pattern is anchored at both ends: the API path is appended to this line next, so a
    // trailing slash or extra text would spoil the address.
    ASSERT_TRUE(QRegularExpression("^http://127\\.0\\.0\\.1:[0-9]+$").match(first).hasMatch())
        << first.toStdString();
    const QUrl api(first + "/v2.8.1/api/");
    EXPECT_EQ(loginAt(api, nullptr).status, 200);
    EXPECT_EQ(loginAt(api, nullptr, "multi", "multi1234").status, 200);
    EXPECT_EQ(loginAt(api, nullptr, "demo", "multi1234").status, 401);
    // The first line is already consumed. Waiting while data is buffered would wait for still
    // newer data, so it waits only when nothing is there.
    if (process.bytesAvailable() == 0) {
        process.waitForReadyRead(2000);
    }
    const QString rest = QString::fromUtf8(process.readAll());
    EXPECT_TRUE(rest.contains("demo")) << rest.toStdString();
    EXPECT_FALSE(rest.contains("pbkdf2")) << rest.toStdString();
    stop(process);
}

TEST_F(BackofficeTransport, ExecutableServesHttpsAndRefusesBadOptions) {
    const ThrowawayCa ca;
    ASSERT_TRUE(ca.ok());
    QProcess process;
    const QString first = startExecutable(
        process, {"--port", "0", "--tls-cert", ca.path("server.pem"), "--tls-key", ca.path("server.key")});
    ASSERT_TRUE(first.startsWith("https://127.0.0.1:")) << first.toStdString();
    const QSslConfiguration trusting = ca.trusting();
    EXPECT_EQ(loginAt(QUrl(first + "/v2.8.1/api/"), &trusting).status, 200);
    stop(process);

    // In turn: a port above 65535, a certificate without its key, and a catalogue file that does
    // not exist. Standard output must stay empty, since its first line is read as the address.
    for (const QStringList& args :
         {QStringList{"--port", "70000"}, QStringList{"--tls-cert", ca.path("server.pem")},
          QStringList{"--catalog", ca.path("none.json")}}) {
        QProcess refused;
        refused.start(QStringLiteral(TAVRIN_BIN_DIR "/tavrin-backoffice"), args);
        ASSERT_TRUE(refused.waitForFinished(15000)) << args.join(' ').toStdString();
        EXPECT_NE(refused.exitCode(), 0) << args.join(' ').toStdString();
        EXPECT_TRUE(refused.readAllStandardOutput().isEmpty());
    }
}

} // namespace
} // namespace tavrin::test
