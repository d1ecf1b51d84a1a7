#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// Reply of the sign-in call. A present token (even an empty one) marks a successful sign-in.
class LoginResponseModel final : public BaseModel<LoginResponseModel> {
public:
    LoginResponseModel() = default;
    LoginResponseModel(std::optional<QString> token, std::optional<QString> id,
                       std::optional<QString> fullname, std::optional<QString> varsayilanDil,
                       std::optional<QString> message);

    // Throws WireFormatError when the value is not a readable sign-in reply (a numeric "id" included).
    static LoginResponseModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    const std::optional<QString>& token() const { return m_token; }
    const std::optional<QString>& id() const { return m_id; }
    const std::optional<QString>& fullname() const { return m_fullname; }
    const std::optional<QString>& varsayilanDil() const { return m_varsayilanDil; }
    const std::optional<QString>& message() const { return m_message; }

private:
    std::optional<QString> m_token;
    std::optional<QString> m_id;
    std::optional<QString> m_fullname;
    std::optional<QString> m_varsayilanDil;
    std::optional<QString> m_message;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"token", &LoginResponseModel::m_token},
                                        WireField{"id", &LoginResponseModel::m_id},
                                        WireField{"fullname", &LoginResponseModel::m_fullname},
                                        WireField{"varsayilan_dil", &LoginResponseModel::m_varsayilanDil},
                                        WireField{"message", &LoginResponseModel::m_message}};
};

} // namespace tavrin
