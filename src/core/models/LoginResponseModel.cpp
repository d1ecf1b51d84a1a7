/*
 * Carries the sign-in reply as five optional texts, read from JSON and written back through
 * WireCodec.
 */
#include "core/models/LoginResponseModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

// All five are the same type, so only their position tells token from id; a mix-up compiles and
// would make a failed sign-in look successful.
LoginResponseModel::LoginResponseModel(std::optional<QString> token, std::optional<QString> id,
                                       std::optional<QString> fullname, std::optional<QString> varsayilanDil,
                                       std::optional<QString> message)
    : m_token(std::move(token))
    , m_id(std::move(id))
    , m_fullname(std::move(fullname))
    , m_varsayilanDil(std::move(varsayilanDil))
    , m_message(std::move(message)) {}

LoginResponseModel LoginResponseModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<LoginResponseModel>(json, "LoginResponseModel");
}

nlohmann::ordered_json LoginResponseModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
