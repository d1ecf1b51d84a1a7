#include "core/services/BaseService.h"

#include "core/cache/CacheManager.h"
#include "core/services/CallCancellation.h"
#include "core/services/NetworkFailureText.h"
#include "core/services/ReplyBody.h"
#include "core/services/ReplyFinished.h"
#include "core/services/ReplyMessage.h"
#include "core/services/TransportSecurity.h"
#include "core/state/OnPoolThread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tavrin {

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Failures that stand for a complete reply with a status outside 200..299, as opposed to a transfer that
// broke (connection, TLS, protocol, cancellation): only the former are described by the reason phrase.
bool isStatusFailure(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

void logHttpError(const QString& message, const std::optional<QByteArray>& body) {
    const QString bodyText = body ? ReplyBody::excerpt(*body) : QStringLiteral("null");
    // A diagnostic line (console and log file); the caller gives the operator the message itself.
    qDebug().noquote() << QStringLiteral("[BaseService] HTTP Error: %1 - %2").arg(message, bodyText);
}

QString redirectRefusal(const QUrl& target) {
    return QStringLiteral("Sunucu isteği başka bir adrese yönlendirdi (%1); kimlik bilgisi taşıyan istek "
                          "yönlendirilmez.")
        .arg(target.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
}

} // namespace

BaseService& BaseService::instance() {
    static BaseService service(DeploymentConfig::current(), CacheManager::instance());
    static const bool hooked = [] {
        // The network access ends with the event loop: destroyed after the application object, it would ask
        // for a TLS backend that can no longer be loaded ("No TLS backend is available").
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { service.m_network.reset(); });
        }
        return true;
    }();
    (void)hooked;
    return service;
}

BaseService::BaseService(DeploymentConfig config, CacheManager& cache)
    : m_config(std::move(config))
    , m_cache(cache)
    , m_baseUrl(QUrl(m_config.apiUrl + QString::fromLatin1(kApiPath)))
    , m_network(std::make_unique<QNetworkAccessManager>()) {}

BaseService::~BaseService() = default;

void BaseService::setTimeoutsForTesting(std::chrono::milliseconds connect,
                                        std::chrono::milliseconds receive) {
    m_connectTimeout = connect;
    m_receiveTimeout = receive;
}

void BaseService::noteSessionRefusal(const QString& token, const RawResponse& reply) {
    const auto said = replyMessage(reply);
    const QString message = said && !said->isEmpty() ? *said : reply.error.value_or(QString());
    const quint64 number = m_lastRefusal ? m_lastRefusal->number + 1 : 1;
    m_lastRefusal = SessionRefusal{number, token, message};
}

void BaseService::applyRequestHook(QNetworkRequest& request) const {
    request.setRawHeader("Accept-Language", "tr");
    const auto token = m_cache.getToken();
    if (token && !token->isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
}

QCoro::Task<RawResponse> BaseService::post(QString path, nlohmann::ordered_json body, bool addToken,
                                           BodyReader reader, const CallCancellation* cancellation) {
    if (cancellation != nullptr && cancellation->isCancelled()) {
        co_return RawResponse{std::nullopt, CallCancellation::cancelledText(), std::nullopt};
    }
    std::optional<QString> sentToken;
    if (addToken) {
        const auto token = m_cache.getToken();
        if (token && !token->isEmpty()) {
            body["token"] = token->toStdString();
            sentToken = token;
        }
    }

    const QUrl url = m_baseUrl.resolved(QUrl(path));
    // Refused before anything is sent: a password or token must never cross a network in the clear.
    if (const auto refusal = TransportSecurity::refusalReason(url, m_config.allowPlainHttp)) {
        logHttpError(*refusal, std::nullopt);
        co_return RawResponse{std::nullopt, *refusal, std::nullopt};
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        try {
            request.setSslConfiguration(TransportSecurity::sslConfiguration(m_config.caFile));
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            logHttpError(message, std::nullopt);
            co_return RawResponse{std::nullopt, message, std::nullopt};
        }
    }
    // HTTP/2 replies carry no reason phrase, which the error texts are made of.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    applyRequestHook(request);
    // Sign-in calls carry the password; every other call the token (body or header).
    const bool carriesSecrets = !addToken || body.contains("token") || request.hasRawHeader("Authorization");

    if (!m_network) {
        co_return RawResponse{std::nullopt, QStringLiteral("Uygulama kapanıyor; istek gönderilmedi."),
                              std::nullopt};
    }
    ReplyPtr reply(m_network->post(request, QByteArray::fromStdString(body.dump())));
    QNetworkReply* raw = reply.get();

    // Set when this layer ends the call itself; then no reply counts, whatever the server had sent.
    std::optional<QString> ownFailure;
    const auto endWith = [&ownFailure, raw](QString message) {
        if (!ownFailure) {
            ownFailure = std::move(message);
        }
        raw->abort();
    };

    // Connect time-out until the request is on the wire, then the receive time-out until the reply is
    // complete.
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, raw, [&endWith, &url] {
        endWith(NetworkFailureText::timeout(NetworkFailureText::Timeout::connect, url));
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, raw, [&endWith, &url] {
        endWith(NetworkFailureText::timeout(NetworkFailureText::Timeout::receive, url));
    });
    // What the certificate check found, for the operator's text when the handshake is refused.
    QList<QSslError> sslErrors;
    QObject::connect(raw, &QNetworkReply::sslErrors, raw,
                     [&sslErrors](const QList<QSslError>& errors) { sslErrors = errors; });
    QObject::connect(raw, &QNetworkReply::requestSent, &connectTimer, [&] {
        connectTimer.stop();
        receiveTimer.start(m_receiveTimeout);
    });
    QObject::connect(
        raw, &QNetworkReply::redirected, raw,
        [&endWith, carriesSecrets, raw, allowPlainHttp = m_config.allowPlainHttp](const QUrl& target) {
            if (carriesSecrets) {
                endWith(redirectRefusal(target));
            } else if (const auto refusal = TransportSecurity::refusalReason(target, allowPlainHttp)) {
                endWith(*refusal);
            } else {
                emit raw->redirectAllowed();
            }
        });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [&endWith](qint64 received, qint64 total) {
        if (received > ReplyBody::kMaxBytes || total > ReplyBody::kMaxBytes) {
            endWith(QStringLiteral("Sunucu yanıtı çok büyük (en fazla %1 MiB).")
                        .arg(ReplyBody::kMaxBytes / (1024 * 1024)));
        }
    });
    // Whoever made the call may end it at once (a sign-out, the operator); the scope ends the connection
    // with this frame.
    QObject cancelScope;
    if (cancellation != nullptr) {
        QObject::connect(cancellation, &CallCancellation::cancelled, &cancelScope,
                         [&endWith] { endWith(CallCancellation::cancelledText()); });
    }
    connectTimer.start(m_connectTimeout);

    co_await ReplyFinished(raw);
    connectTimer.stop();
    receiveTimer.stop();

    if (ownFailure) {
        logHttpError(*ownFailure, std::nullopt);
        co_return RawResponse{std::nullopt, *ownFailure, std::nullopt};
    }

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt;
    const QByteArray payload = reply->readAll();
    const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    const bool complete = reply->error() == QNetworkReply::NoError || isStatusFailure(reply->error());

    // A large reply (a change list of 10,000 entries) takes a while to read: off the UI thread, so scans
    // and the screen go on meanwhile.
    auto decoding = onPoolThread([payload, readable = status.has_value(), reader = std::move(reader)] {
        if (!readable) {
            return ReplyBody::Decoded{};
        }
        return reader ? reader(payload) : ReplyBody::read(payload);
    });
    ReplyBody::Decoded read = co_await decoding;
    if ((read.tooDeep || read.tooManyValues) && complete) {
        const QString message =
            read.tooDeep ? QStringLiteral("Sunucu yanıtı okunamadı: iç içe yapı çok derin.")
                         : QStringLiteral("Sunucu yanıtı okunamadı: çok fazla değer içeriyor (en fazla %1).")
                               .arg(ReplyBody::kMaxValues);
        logHttpError(message, payload);
        co_return RawResponse{std::nullopt, message, status};
    }
    std::optional<nlohmann::ordered_json>& decoded = read.value;

    if (reply->error() == QNetworkReply::NoError && status && *status >= 200 && *status <= 299) {
        RawResponse response{std::nullopt, std::nullopt, status};
        if (decoded && (decoded->is_object() || decoded->is_array())) {
            response.data = std::move(*decoded);
        }
        co_return response;
    }

    // Error text: for a complete reply the reason phrase (an empty one counts); for a transfer that broke,
    // the operator's text for the failure, with the address and what to check.
    QString message;
    if (reply->error() == QNetworkReply::NoError) {
        message = QString::fromUtf8(reason.toByteArray());
    } else if (complete) {
        message = reply->errorString();
    } else {
        message = NetworkFailureText::describe(reply->error(), url, sslErrors);
    }
    QString errorText = message;
    if (status && complete && reason.isValid()) {
        errorText = QString::fromUtf8(reason.toByteArray());
    }
    logHttpError(message, status && complete ? std::optional<QByteArray>(payload) : std::nullopt);

    RawResponse response{std::nullopt, errorText, complete ? status : std::nullopt};
    if (complete && decoded && decoded->is_object()) {
        response.data = std::move(*decoded);
    }
    if (sentToken && response.statusCode == 401) {
        noteSessionRefusal(*sentToken, response);
    }
    co_return response;
}

} // namespace tavrin
