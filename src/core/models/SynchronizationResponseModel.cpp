/*
 * Reads and writes the change-list reply through WireCodec, which handles the nested records with
 * SyncRecordsModel's own kFields.
 */
#include "core/models/SynchronizationResponseModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

SynchronizationResponseModel::SynchronizationResponseModel(
    std::optional<QString> status, std::optional<QString> message, std::optional<QString> error,
    std::optional<std::vector<SyncRecordsModel>> records)
    : m_status(std::move(status))
    , m_message(std::move(message))
    , m_error(std::move(error))
    , m_records(std::move(records)) {}

SynchronizationResponseModel SynchronizationResponseModel::fromJson(const nlohmann::ordered_json& json) {
    // A bad entry makes the whole reply fail, and the error names SynchronizationResponseModel,
    // records and the entry's index.
    return WireCodec::read<SynchronizationResponseModel>(json, "SynchronizationResponseModel");
}

nlohmann::ordered_json SynchronizationResponseModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
