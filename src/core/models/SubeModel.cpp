/*
 * Converts a branch to and from JSON through kFields and picks the text to show for it.
 */
#include "core/models/SubeModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

SubeModel::SubeModel(std::optional<qint64> id, std::optional<QString> sube, std::optional<QString> name)
    : m_id(id)
    , m_sube(std::move(sube))
    , m_name(std::move(name)) {}

std::optional<QString> SubeModel::label() const {
    // Only null falls through to m_name: an empty but present m_sube is returned as it is.
    return m_sube ? m_sube : m_name;
}

SubeModel SubeModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<SubeModel>(json, "SubeModel");
}

nlohmann::ordered_json SubeModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
