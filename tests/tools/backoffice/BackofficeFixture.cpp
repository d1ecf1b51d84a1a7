/*
 * Starts a back office server for each test and turns asynchronous Qt network replies into plain
 * return values. The suite writes one generated catalogue into a temporary folder, and SetUp()
 * loads that file into a new server, so changes made by one test do not reach the next. call(),
 * admin() and get() build requests against the server's current address and hand them to send(),
 * which waits for the reply and copies it into an HttpResult. SetUp() must have run before any of
 * them.
 */
#include "BackofficeFixture.h"

#include "BackofficeState.h"
#include "CatalogGenerator.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QTimer>
#include <fstream>

namespace tavrin::test {

nlohmann::ordered_json HttpResult::json() const {
    // The last argument turns exceptions off: a body that is not JSON gives a discarded value,
    // which tests detect with is_discarded().
    return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
}

QTemporaryDir* BackofficeFixture::s_dir = nullptr;

void BackofficeFixture::SetUpTestSuite() {
    s_dir = new QTemporaryDir();
    std::ofstream out(s_dir->filePath(QStringLiteral("catalog.json")).toStdString());
    // The stream is closed when this function returns, so the catalogue is complete on disk before
    // the first SetUp() reads it.
    CatalogGenerator().write(out, productCount);
}

void BackofficeFixture::TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the folder. The pointer is static and shared by the
    // suites built on this fixture, so it is cleared for the next one.
    delete s_dir;
    s_dir = nullptr;
}

void BackofficeFixture::SetUp() {
    ASSERT_TRUE(s_dir != nullptr && s_dir->isValid());
    const QString catalog = s_dir->filePath(QStringLiteral("catalog.json"));
    m_server = std::make_unique<BackofficeServer>();
    m_server->loadCatalog(catalog, QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR "/storage"));
    // Port 0 is the usual request for any free port, so tests build their URLs from the server and
    // never from a fixed number.
    ASSERT_NE(m_server->listenOnLoopback(0), 0);
    // Without this, a proxy configured on the machine could take the loopback requests.
    m_network.setProxy(QNetworkProxy::NoProxy);
}

HttpResult BackofficeFixture::call(const QString& path, nlohmann::ordered_json body, const QString& token) {
    QNetworkRequest request(QUrl(m_server->apiUrl().toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // The body was taken by value, so adding the token does not alter the caller's copy.
        body["token"] = token.toStdString();
    }
    const QByteArray bytes = QByteArray::fromStdString(body.dump());
    return send(request, &bytes);
}

HttpResult BackofficeFixture::admin(const QString& action, const nlohmann::ordered_json& body) {
    QNetworkRequest request(QUrl(m_server->baseUrl().toString() + QStringLiteral("/admin/") + action));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray bytes = QByteArray::fromStdString(body.dump());
    return send(request, &bytes);
}

HttpResult BackofficeFixture::get(const QString& path) {
    return send(QNetworkRequest(QUrl(m_server->baseUrl().toString() + path)), nullptr);
}

HttpResult BackofficeFixture::send(QNetworkRequest request, const QByteArray* postBody) {
    // A time-out set by the caller is kept, and otherwise 10 seconds apply, so that a server that
    // never answers cannot leave the loop below waiting for ever.
    if (request.transferTimeout() == 0) {
        request.setTransferTimeout(10000);
    }
    // A null pointer selects GET, while an empty body is still sent as a POST.
    QNetworkReply* reply = postBody != nullptr ? m_network.post(request, *postBody) : m_network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // finished() is emitted once. Entering the loop after it has already fired would wait for a
    // signal that does not come again.
    if (!reply->isFinished()) {
        loop.exec();
    }
    HttpResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    // Kept apart from the text so that a test can tell an empty reason phrase from one that was
    // not received.
    result.hasReason = reason.isValid();
    result.reason = reason.toByteArray();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = reply->readAll();
    result.error = reply->error();
    reply->deleteLater();
    return result;
}

QString BackofficeFixture::login(const QString& username, const QString& password) {
    const HttpResult result = call(QStringLiteral("op-Users/login"), {{"username", username.toStdString()},
                                                                      {"password", password.toStdString()},
                                                                      {"device_id", "test-device"},
                                                                      {"device_name", "Test Terminal"}});
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_EQ(result.status, 200) << result.body.toStdString();
    return QString::fromStdString(result.json().value("token", std::string()));
}

nlohmann::ordered_json BackofficeFixture::listBody(const char* type, int page, int offset, int company) {
    return {{"userid", "1"},
            {"firmaid", company},
            {"subeid", nullptr},
            {"type", type},
            {"start_date", "1980-01-01 00:00:00"},
            {"end_date", "9999-12-31 23:59:59"},
            {"time_zone", "+3"},
            {"page", page},
            {"offset", offset},
            {"hizli_satis", false}};
}

} // namespace tavrin::test
