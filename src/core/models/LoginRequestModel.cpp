/*
 * Collects the sign-in credentials and device identity, then writes them as JSON through
 * WireCodec; this model has no reading counterpart.
 */
#include "core/models/LoginRequestModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

// All four parameters share one type, so swapped arguments still compile: keep this order.
LoginRequestModel::LoginRequestModel(std::optional<QString> username, std::optional<QString> password,
                                     std::optional<QString> deviceId, std::optional<QString> deviceName)
    : m_username(std::move(username))
    , m_password(std::move(password))
    , m_deviceId(std::move(deviceId))
    , m_deviceName(std::move(deviceName)) {}

nlohmann::ordered_json LoginRequestModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
