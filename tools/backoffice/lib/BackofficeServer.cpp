/*
 * Turns each HTTP request into one reply and writes it straight to the socket. Control runs from
 * handleRequest to route, which picks the admin calls, the API calls or the pictures by path
 * prefix, and then through send to write. For accepted API and picture requests, route first takes
 * a fault rule from the shared state; the rule can replace the answer before the real handler
 * runs, and it then travels with the reply to delay, cut or drop it. The API and admin services
 * hold references to the same BackofficeState.
 */
#include "BackofficeServer.h"

#include "BackofficeState.h"
#include "CatalogFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>

namespace tavrin {

namespace {

const QString adminPrefix = QStringLiteral("/admin/");
const QString storagePrefix = QStringLiteral("/storage/");

// The header name is matched in any case, the scheme "Bearer " exactly. A header with another
// scheme is passed over, and without a match the token is empty.
QString bearerToken(const QHttpServerRequest& request) {
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0 && value.startsWith("Bearer ")) {
            return QString::fromLatin1(value.mid(7).trimmed());
        }
    }
    return {};
}

// {"records":[0,0,...]} of exactly `bytes` bytes: valid JSON whose decoded tree dwarfs its text.
QByteArray tinyValuesPage(qint64 bytes) {
    const QByteArray head = R"({"records":[0)";
    const QByteArray tail = "]}";
    QByteArray body;
    body.reserve(bytes);
    body += head;
    // Each pair ",0" fills two bytes. For 100 bytes, head (13) and tail (2) leave 85: 42 pairs and
    // one space before the bracket, which JSON allows. Needs at least 15 bytes.
    const qint64 pairs = (bytes - head.size() - tail.size()) / 2;
    body += QByteArray(",0").repeated(pairs);
    body += QByteArray(bytes - head.size() - tail.size() - 2 * pairs, ' ');
    body += tail;
    return body;
}

// A full page of products with ids no earlier call gave: a server that keeps inventing products.
QByteArray inventedPage(int call) {
    constexpr int kPageSize = 200;
    QByteArray body = R"({"status":"success","records":[)";
    for (int i = 0; i < kPageSize; ++i) {
        // Gives each value of `call` its own block of 200 ids: call 3 yields 1000000600 to
        // 1000000799. Widening before the multiplication keeps it from overflowing int.
        const qint64 id = 1'000'000'000LL + qint64(call) * kPageSize + i;
        body += (i > 0 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(id) +
                R"(,"name":"Uydurma )" + QByteArray::number(id) + R"(","firmaid":1,"barkod":")" +
                QByteArray::number(id) + R"(","sales_price":"1,00","fiyatkur":"TL"})";
    }
    return body + "]}";
}

// Meant for the actions replacesAnswer accepts. A Close fault also ends up in the last block, but
// its reply is not sent, because write aborts the connection instead.
HttpReply faultReply(const FaultRule& fault) {
    HttpReply reply;
    if (fault.action == FaultAction::Malformed) {
        reply.body = R"({"status":"success","records":[{"id":1,"name":)";
        return reply;
    }
    if (fault.action == FaultAction::TinyValues) {
        reply.body = tinyValuesPage(fault.bytes);
        return reply;
    }
    if (fault.action == FaultAction::Inventing) {
        reply.body = inventedPage(fault.served);
        return reply;
    }
    reply.status = fault.status;
    reply.customReason = fault.customReason;
    reply.reason = fault.reason;
    reply.body = fault.body;
    return reply;
}

// Faults that answer in place of the real answer; the call then never reaches its service and changes
// nothing.
bool replacesAnswer(const std::optional<FaultRule>& fault) {
    // Truncated is left out on purpose: it needs the real answer, which write then cuts. The same
    // goes for a rule that merely delays.
    return fault && (fault->action == FaultAction::Status || fault->action == FaultAction::Malformed ||
                     fault->action == FaultAction::Close || fault->action == FaultAction::TinyValues ||
                     fault->action == FaultAction::Inventing);
}

// QSslKey must be told the algorithm, so the candidates are tried in turn. A null key means none
// of them could read the text.
QSslKey readKey(const QByteArray& pem) {
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull()) {
            return key;
        }
    }
    return {};
}

} // namespace

// m_state has to be declared before m_api and m_admin in the class, since members are built in
// that order and both services bind to the object it owns.
BackofficeServer::BackofficeServer(QObject* parent)
    : QAbstractHttpServer(parent)
    , m_state(std::make_unique<BackofficeState>())
    , m_api(*m_state)
    , m_admin(*m_state) {}

// Defined here because unique_ptr needs the complete BackofficeState to delete it.
BackofficeServer::~BackofficeServer() = default;

QString BackofficeServer::defaultCatalogPath() {
    const QString besideExecutable =
        QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice/catalog.json");
    if (QFileInfo::exists(besideExecutable)) {
        return besideExecutable;
    }
    return QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR "/catalog.json");
}

void BackofficeServer::loadCatalog(const QString& path, const QString& storageRoot) {
    // Comes first because it throws on a bad file; the picture root then stays with the catalogue
    // still loaded.
    CatalogFile::load(path, *m_state);
    m_storage.setRoot(storageRoot.isEmpty() ? QFileInfo(path).absolutePath() + QStringLiteral("/storage")
                                            : storageRoot);
}

bool BackofficeServer::useTls(const QString& certFile, const QString& keyFile, QString* error) {
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certFile, QSsl::Pem);
    QFile keyIn(keyFile);
    // A key file that cannot be opened and one that cannot be parsed both end as a null key, so
    // one check below covers both.
    const QSslKey key = keyIn.open(QIODevice::ReadOnly) ? readKey(keyIn.readAll()) : QSslKey();
    if (chain.isEmpty() || key.isNull()) {
        if (error != nullptr) {
            *error = chain.isEmpty() ? QStringLiteral("no PEM certificate in %1").arg(certFile)
                                     : QStringLiteral("no PEM private key in %1").arg(keyFile);
        }
        return false;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    sslSetup(config);
    m_tls = true;
    return true;
}

quint16 BackofficeServer::listenOnLoopback(quint16 port) {
    // With port 0 this return value is what tells baseUrl which port was picked.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QUrl BackofficeServer::baseUrl() const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_port));
}

QUrl BackofficeServer::apiUrl() const {
    return QUrl(baseUrl().toString() + QLatin1String(apiBasePath));
}

bool BackofficeServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // An exception must not unwind through Qt's event handling; it becomes a 500 answer instead.
    try {
        route(request, socket);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[BackofficeServer] %s: %s\n", qPrintable(request.url().path()), e.what());
        send(socket, HttpReply::message(500, QStringLiteral("Sunucu hatası.")), std::nullopt);
    }
    // True tells the base class that the request is handled; otherwise it would call
    // missingHandler and a second answer would follow.
    return true;
}

void BackofficeServer::route(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    const bool isPost = request.method() == QHttpServerRequest::Method::Post;
    if (!request.remoteAddress().isLoopback()) {
        send(socket, HttpReply::message(403, QStringLiteral("Only loopback clients are served.")),
             std::nullopt);
    } else if (path.startsWith(adminPrefix)) {
        const QString action = path.mid(adminPrefix.size());
        send(socket,
             !AdminService::knows(action) ? HttpReply::message(404, QStringLiteral("Unknown admin call."))
             : isPost                     ? m_admin.handle(action, request.body())
                                          : HttpReply::message(405, QStringLiteral("Use POST.")),
             std::nullopt);
    } else if (path.startsWith(QLatin1String(apiBasePath))) {
        const QString call = path.mid(static_cast<qsizetype>(qstrlen(apiBasePath)));
        // Checked before the method, so an unknown call gets 404 even with GET, while a known one
        // gets 405.
        if (!ApiService::knows(call)) {
            send(socket, HttpReply::message(404, QStringLiteral("Bilinmeyen servis: %1").arg(call)),
                 std::nullopt);
        } else if (!isPost) {
            send(socket, HttpReply::message(405, QStringLiteral("Bu servis yalnızca POST kabul eder.")),
                 std::nullopt);
        } else {
            // Taken after the checks above, so a refused request uses up no fault. The one result
            // serves both the answer and the sending.
            const auto fault = m_state->faults.take(call);
            send(socket, answerApi(request, call, fault), fault);
        }
    } else if (path.startsWith(storagePrefix) && request.method() == QHttpServerRequest::Method::Get) {
        // Picture faults are looked up by the full path with "/storage/", API faults by the name
        // below the base path.
        const auto fault = m_state->faults.take(path);
        send(socket,
             replacesAnswer(fault) ? faultReply(*fault) : m_storage.serve(path.mid(storagePrefix.size())),
             fault);
    } else {
        missingHandler(request, socket);
    }
}

void BackofficeServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    Q_UNUSED(request)
    send(socket, HttpReply::message(404, QStringLiteral("Bulunamadı.")), std::nullopt);
}

HttpReply BackofficeServer::answerApi(const QHttpServerRequest& request, const QString& call,
                                      const std::optional<FaultRule>& fault) {
    if (replacesAnswer(fault)) {
        return faultReply(*fault);
    }
    return m_api.handle(call, request.body(), bearerToken(request));
}

void BackofficeServer::send(QTcpSocket* socket, const HttpReply& reply,
                            const std::optional<FaultRule>& fault) {
    const FaultAction action = fault ? fault->action : FaultAction::None;
    if (fault && fault->delayMs > 0) {
        // The socket may be deleted during the delay; QPointer then reads as null. The lambda
        // copies reply and action because the references end with this call, long before the timer
        // fires.
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(fault->delayMs, socket, [target, reply, action] {
            if (target) {
                write(target, reply, action);
            }
        });
        return;
    }
    write(socket, reply, action);
}

void BackofficeServer::write(QTcpSocket* socket, const HttpReply& reply, FaultAction action) {
    switch (action) {
    case FaultAction::Close:
        socket->abort();
        return;
    case FaultAction::Truncated:
        // The head is built for the full body size but half the body follows: of 1001 bytes, 500
        // are sent.
        socket->write(reply.head(reply.body.size()) + reply.body.left(reply.body.size() / 2));
        // Closes after the pending bytes are written, unlike abort above, which drops them.
        socket->disconnectFromHost();
        return;
    default:
        socket->write(reply.toBytes());
    }
}

} // namespace tavrin
