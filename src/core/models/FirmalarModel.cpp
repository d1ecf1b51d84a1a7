/*
 * Holds a company's id, name and branches and converts them to and from JSON; both directions go
 * through WireCodec, so no key is spelled out here.
 */
#include "core/models/FirmalarModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

FirmalarModel::FirmalarModel(std::optional<qint64> id, std::optional<QString> name,
                             std::optional<std::vector<SubeModel>> sube)
    : m_id(id)
    , m_name(std::move(name))
    , m_sube(std::move(sube)) {}

// The quoted label repeats the class name and must follow a rename by hand.
FirmalarModel FirmalarModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<FirmalarModel>(json, "FirmalarModel");
}

nlohmann::ordered_json FirmalarModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
