/*
 * Writes the change-list request from its kFields; page and limit go out with their in-class
 * defaults, as the constructor does not take them.
 */
#include "core/models/SynchronizationModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

SynchronizationModel::SynchronizationModel(std::optional<QString> token, std::optional<QString> userid)
    : m_token(std::move(token))
    , m_userid(std::move(userid)) {}

nlohmann::ordered_json SynchronizationModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
