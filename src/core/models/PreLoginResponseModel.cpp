/*
 * Keeps the pre-login reply, a user id, a message and a list of companies that each hold their own
 * branches, and passes it to and from JSON through WireCodec.
 */
#include "core/models/PreLoginResponseModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

// Moving the list takes over its storage, so the nested companies are not copied.
PreLoginResponseModel::PreLoginResponseModel(std::optional<QString> userId,
                                             std::optional<std::vector<FirmalarModel>> firmalar,
                                             std::optional<QString> message)
    : m_userId(std::move(userId))
    , m_firmalar(std::move(firmalar))
    , m_message(std::move(message)) {}

PreLoginResponseModel PreLoginResponseModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<PreLoginResponseModel>(json, "PreLoginResponseModel");
}

nlohmann::ordered_json PreLoginResponseModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
