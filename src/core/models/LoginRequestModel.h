#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// Body of the sign-in and pre-login calls: the typed (trimmed) credentials and this terminal's identity.
class LoginRequestModel final : public BaseModel<LoginRequestModel> {
public:
    LoginRequestModel(std::optional<QString> username, std::optional<QString> password,
                      std::optional<QString> deviceId, std::optional<QString> deviceName);

    nlohmann::ordered_json toJson() const;

    const std::optional<QString>& username() const { return m_username; }
    const std::optional<QString>& password() const { return m_password; }
    const std::optional<QString>& deviceId() const { return m_deviceId; }
    const std::optional<QString>& deviceName() const { return m_deviceName; }

private:
    std::optional<QString> m_username;
    std::optional<QString> m_password;
    std::optional<QString> m_deviceId;
    std::optional<QString> m_deviceName;

    using M = LoginRequestModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{
        WireField{"username", &M::m_username}, WireField{"password", &M::m_password},
        WireField{"device_id", &M::m_deviceId}, WireField{"device_name", &M::m_deviceName}};
};

} // namespace tavrin
