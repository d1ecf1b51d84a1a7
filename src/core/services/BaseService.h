#pragma once

#include "core/config/DeploymentConfig.h"
#include "core/models/BaseResponseModel.h"
#include "core/services/ReplyBody.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace tavrin {

class CacheManager;
class CallCancellation;

// The one HTTP client of the kiosk: JSON POSTs below the back office's base address. Every outcome, transport
// failures included, comes back as an envelope; nothing is retried.
class BaseService {
public:
    static constexpr const char* kApiPath = DeploymentConfig::kApiPath;
    static constexpr std::chrono::milliseconds kConnectTimeout{30'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{120'000};

    // Reads a reply body on a pool thread in place of ReplyBody::read: a caller's own reading of a large
    // reply (straight into records, say) that yields the decoded value the envelope's data is made of.
    using BodyReader = std::function<ReplyBody::Decoded(const QByteArray& body)>;

    static BaseService& instance();

    BaseService(DeploymentConfig config, CacheManager& cache);
    ~BaseService();
    BaseService(const BaseService&) = delete;
    BaseService& operator=(const BaseService&) = delete;

    const DeploymentConfig& config() const { return m_config; }

    // path is relative to the base address, without a leading slash ("op-Users/login"). With addToken, a
    // stored non-empty token replaces the body's "token". `reader`, when given, reads the reply's body.
    // `cancellation`, when given, must outlive the call: cancelling it aborts the call (or keeps it from
    // being sent), which then answers with CallCancellation::cancelledText() and no status.
    QCoro::Task<RawResponse> post(QString path, nlohmann::ordered_json body, bool addToken = true,
                                  BodyReader reader = {}, const CallCancellation* cancellation = nullptr);

    QUrl baseUrl() const { return m_baseUrl; }

    // A call made with the stored token that the back office answered 401: it no longer accepts the token
    // (restarted, session ended). The sign-in calls, which send no token, never count.
    struct SessionRefusal {
        quint64 number = 0; // counts the refusals of this process, from 1
        QString token;      // the token that was refused
        QString message;    // the back office's own "message", else the reply's error text
    };
    std::optional<SessionRefusal> lastSessionRefusal() const { return m_lastRefusal; }

    // Shorter time-outs for tests; production code never calls this.
    void setTimeoutsForTesting(std::chrono::milliseconds connect, std::chrono::milliseconds receive);

private:
    void applyRequestHook(QNetworkRequest& request) const;
    void noteSessionRefusal(const QString& token, const RawResponse& reply);

    DeploymentConfig m_config;
    CacheManager& m_cache;
    QUrl m_baseUrl;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::chrono::milliseconds m_connectTimeout = kConnectTimeout;
    std::chrono::milliseconds m_receiveTimeout = kReceiveTimeout;
    std::optional<SessionRefusal> m_lastRefusal;
};

} // namespace tavrin
