/*
 * Builds change-log entries, either from eight separate texts or from JSON, where WireCodec fills
 * them through kFields.
 */
#include "core/models/SyncRecordsModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

// All eight parameters share one type, so swapped arguments compile without complaint; keep to the
// order id, firmaid, recordId, recordChangeDatetime, dbTimezone, modul, tip, tur.
SyncRecordsModel::SyncRecordsModel(std::optional<QString> id, std::optional<QString> firmaid,
                                   std::optional<QString> recordId,
                                   std::optional<QString> recordChangeDatetime,
                                   std::optional<QString> dbTimezone, std::optional<QString> modul,
                                   std::optional<QString> tip, std::optional<QString> tur)
    : m_id(std::move(id))
    , m_firmaid(std::move(firmaid))
    , m_recordId(std::move(recordId))
    , m_recordChangeDatetime(std::move(recordChangeDatetime))
    , m_dbTimezone(std::move(dbTimezone))
    , m_modul(std::move(modul))
    , m_tip(std::move(tip))
    , m_tur(std::move(tur)) {}

SyncRecordsModel SyncRecordsModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<SyncRecordsModel>(json, "SyncRecordsModel");
}

nlohmann::ordered_json SyncRecordsModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
