#include "core/services/BaseService.h"

#include "core/cache/CacheManager.h"
#include "core/services/TransportSecurity.h"

#include <QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cstdio>

namespace tavrin {

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Which of the two time-outs ended the call, if any.
enum class Timeout { none, connect, receive };

QString timeoutText(Timeout timeout) {
    return timeout == Timeout::connect ? QStringLiteral("Bağlantı zaman aşımı: sunucuya bağlanılamadı.")
                                       : QStringLiteral("Yanıt zaman aşımı: sunucu zamanında yanıt vermedi.");
}

QString errorKindName(QNetworkReply::NetworkError error) {
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key != nullptr ? QString::fromLatin1(key) : QStringLiteral("UnknownNetworkError");
}

std::optional<nlohmann::ordered_json> decodeJson(const QByteArray& body) {
    auto parsed =
        nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

void logHttpError(const QString& message, const std::optional<QByteArray>& body) {
    const QString bodyText = body ? QString::fromUtf8(*body) : QStringLiteral("null");
    std::fprintf(stderr, "[BaseService] HTTP Error: %s - %s\n", qPrintable(message), qPrintable(bodyText));
}

} // namespace

BaseService& BaseService::instance() {
    static BaseService service(DeploymentConfig::current(), CacheManager::instance());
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

void BaseService::applyRequestHook(QNetworkRequest& request) const {
    request.setRawHeader("Accept-Language", "tr");
    const auto token = m_cache.getToken();
    if (token && !token->isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
}

QCoro::Task<RawResponse> BaseService::post(QString path, nlohmann::ordered_json body, bool addToken) {
    if (addToken) {
        const auto token = m_cache.getToken();
        if (token && !token->isEmpty()) {
            body["token"] = token->toStdString();
        }
    }

    const QUrl url = m_baseUrl.resolved(QUrl(path));
    // Refused before anything is sent: a password or token must never cross a network in the clear.
    if (const auto refusal = TransportSecurity::refusalReason(url)) {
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
    applyRequestHook(request);

    ReplyPtr reply(m_network->post(request, QByteArray::fromStdString(body.dump())));

    // Connect time-out until the request is on the wire, then the receive time-out until the reply is
    // complete.
    Timeout fired = Timeout::none;
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, reply.get(), [&fired, raw = reply.get()] {
        fired = Timeout::connect;
        raw->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, reply.get(), [&fired, raw = reply.get()] {
        fired = Timeout::receive;
        raw->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &connectTimer, [&] {
        connectTimer.stop();
        receiveTimer.start(m_receiveTimeout);
    });
    connectTimer.start(m_connectTimeout);

    co_await reply.get();
    connectTimer.stop();
    receiveTimer.stop();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt;
    const QByteArray payload = reply->readAll();
    const auto decoded = status ? decodeJson(payload) : std::nullopt;

    if (reply->error() == QNetworkReply::NoError) {
        RawResponse response{std::nullopt, std::nullopt, status};
        if (decoded && (decoded->is_object() || decoded->is_array())) {
            response.data = *decoded;
        }
        co_return response;
    }

    // Error text: the reason phrase when a reply arrived (an empty one counts), else the failure's message,
    // else the kind of failure.
    QString message = fired != Timeout::none ? timeoutText(fired) : reply->errorString();
    if (message.isEmpty()) {
        message = errorKindName(reply->error());
    }
    QString errorText = message;
    const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    if (status && reason.isValid()) {
        errorText = QString::fromUtf8(reason.toByteArray());
    }
    logHttpError(message, status ? std::optional<QByteArray>(payload) : std::nullopt);

    RawResponse response{std::nullopt, errorText, status};
    if (decoded && decoded->is_object()) {
        response.data = *decoded;
    }
    co_return response;
}

} // namespace tavrin
