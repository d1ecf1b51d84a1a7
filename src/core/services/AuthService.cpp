/*
 * Signs a terminal in and out by posting through BaseService and keeping the session in
 * CacheManager. login and preLogin take the same path: credentials and device identity go into a
 * request, the reply is read into a record, and status and record together decide between success
 * and an error text. login also stores the new session, which resetUser later reads back for its
 * request and logout clears.
 */
#include "core/services/AuthService.h"

#include "core/cache/CacheManager.h"
#include "core/models/LoginRequestModel.h"
#include "core/models/WireFormatError.h"
#include "core/services/BaseService.h"
#include "core/services/ReplyMessage.h"

#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

// A reply record read strictly; an unreadable reply counts as no record.
template <typename Record> std::optional<Record> readRecord(const RawResponse& raw) {
    // BaseService leaves data empty when a transfer broke, and a successful reply may carry an
    // array; neither can become a record.
    if (!raw.data || !raw.data->is_object()) {
        return std::nullopt;
    }
    try {
        return Record::fromJson(*raw.data);
    } catch (const WireFormatError&) {
        return std::nullopt;
    }
}

// The first source that is present wins, even with an empty text. The raw reply is searched too
// because its message may survive when the record could not be read. A successful reply without a
// token has no error, so with no message either, login shows the fallback.
template <typename Record>
QString failureText(const std::optional<Record>& record, const RawResponse& raw, const char* fallback) {
    if (record && record->message()) {
        return *record->message();
    }
    if (auto message = replyMessage(raw)) {
        return *message;
    }
    if (raw.error) {
        return *raw.error;
    }
    return QString::fromUtf8(fallback);
}

} // namespace

AuthService& AuthService::instance() {
    static AuthService service(BaseService::instance(), CacheManager::instance());
    return service;
}

AuthService::AuthService(BaseService& base, CacheManager& cache, DeviceInfoSource deviceInfo)
    : m_base(base)
    , m_cache(cache)
    , m_deviceInfo(std::move(deviceInfo)) {}

DeviceInfo AuthService::getDeviceInfo() const {
    try {
        if (m_deviceInfo) {
            return m_deviceInfo();
        }
    } catch (...) {
        // The back office only needs some identity; the fixed pair stands in silently.
    }
    // Reached when no source was given as well as when it threw, so sign-in goes on either way.
    return DeviceInfo{QString::fromLatin1(DeviceInfo::kUnknownId),
                      QString::fromLatin1(DeviceInfo::kUnknownName)};
}

QCoro::Task<BaseResponseModel<LoginResponseModel>> AuthService::login(QString username, QString password) {
    const DeviceInfo device = getDeviceInfo();
    const LoginRequestModel request(username, password, device.deviceId, device.deviceName);
    // With false, post does not put the stored token into the body, and it refuses redirects
    // because the request carries the password.
    auto call = m_base.post(QStringLiteral("op-Users/login"), request.toJson(), false);
    const RawResponse raw = co_await call;
    const auto record = readRecord<LoginResponseModel>(raw);

    // A successful status is not enough: without a token nothing is stored and the failure text is
    // returned, along with whatever record was read.
    if (raw.isSuccess() && record && record->token()) {
        auto saveToken = m_cache.saveToken(*record->token());
        co_await saveToken;
        auto saveCredentials = m_cache.saveCredentials(username, password);
        co_await saveCredentials;
        auto saveUser = m_cache.saveUserInfo(record->fullname(), record->id());
        co_await saveUser;
        co_return BaseResponseModel<LoginResponseModel>{record, std::nullopt, raw.statusCode};
    }
    co_return BaseResponseModel<LoginResponseModel>{record, failureText(record, raw, "Giriş başarısız"),
                                                    raw.statusCode};
}

QCoro::Task<BaseResponseModel<PreLoginResponseModel>> AuthService::preLogin(QString username,
                                                                            QString password) {
    const DeviceInfo device = getDeviceInfo();
    const LoginRequestModel request(username, password, device.deviceId, device.deviceName);
    auto call = m_base.post(QStringLiteral("op-Users/prelogin"), request.toJson(), false);
    const RawResponse raw = co_await call;
    const auto record = readRecord<PreLoginResponseModel>(raw);
    // Unlike login, this needs no token in the reply and stores nothing.
    if (raw.isSuccess() && record) {
        co_return BaseResponseModel<PreLoginResponseModel>{record, std::nullopt, raw.statusCode};
    }
    co_return BaseResponseModel<PreLoginResponseModel>{
        record, failureText(record, raw, "Firma bilgileri alınamadı"), raw.statusCode};
}

QCoro::Task<RawResponse> AuthService::resetUser(const CallCancellation* cancellation) {
    try {
        const auto token = m_cache.getToken();
        const auto userId = m_cache.getUserId();
        const auto firmaId = m_cache.getFirmaId();
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        // A missing value is sent as null, so all three keys are present; a stored firmaid of 7
        // goes out as the string "7".
        body["token"] = token ? nlohmann::ordered_json(token->toStdString()) : nlohmann::ordered_json();
        body["userid"] = userId ? nlohmann::ordered_json(userId->toStdString()) : nlohmann::ordered_json();
        body["firmaid"] =
            firmaId ? nlohmann::ordered_json(std::to_string(*firmaId)) : nlohmann::ordered_json();
        auto call = m_base.post(QStringLiteral("op-Users/resetUser"), body, true, {}, cancellation);
        co_return co_await call;
    } catch (const std::exception& e) {
        // An exception becomes an envelope without a status, the same form post gives a call that
        // was never sent.
        co_return RawResponse{std::nullopt, QString::fromUtf8(e.what()), std::nullopt};
    }
}

QCoro::Task<void> AuthService::logout() {
    // resetUser takes its values from the cache, so it has to read them before this runs.
    auto clear = m_cache.clearSession();
    co_await clear;
}

} // namespace tavrin
