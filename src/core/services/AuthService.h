#pragma once

#include "core/models/BaseResponseModel.h"
#include "core/models/LoginResponseModel.h"
#include "core/models/PreLoginResponseModel.h"
#include "core/services/DeviceInfo.h"

#include <QCoroTask>

namespace tavrin {

class BaseService;
class CacheManager;
class CallCancellation;

// The server side of signing a terminal in and out. Server refusals and transport failures come back as
// envelopes whose error already holds the text to show.
class AuthService {
public:
    static AuthService& instance();

    AuthService(BaseService& base, CacheManager& cache,
                DeviceInfoSource deviceInfo = &DeviceInfo::fromSystem);

    // On success the token, the credentials and the user info are stored before this completes.
    QCoro::Task<BaseResponseModel<LoginResponseModel>> login(QString username, QString password);
    QCoro::Task<BaseResponseModel<PreLoginResponseModel>> preLogin(QString username, QString password);
    // `cancellation` (optional, outliving the call) ends the call at once: it then answers as an unreachable
    // server does, with no status.
    QCoro::Task<RawResponse> resetUser(const CallCancellation* cancellation = nullptr);
    // Forgets the session; the remembered user name and password stay.
    QCoro::Task<void> logout();

private:
    DeviceInfo getDeviceInfo() const;

    BaseService& m_base;
    CacheManager& m_cache;
    DeviceInfoSource m_deviceInfo;
};

} // namespace tavrin
