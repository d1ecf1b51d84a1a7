/*
 * Describes one change-log entry as eight optional texts and leaves their meaning to the caller.
 * Reading and writing both follow kFields, so a new member needs an entry there as well as its
 * accessor. No field is mandatory: an absent key reads as null, and an entry without a record id
 * is still accepted.
 */
#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// One entry of the server's change log. Every field is text, ids included.
class SyncRecordsModel final : public BaseModel<SyncRecordsModel> {
public:
    // Needed by WireCodec, which default-constructs each entry before filling it.
    SyncRecordsModel() = default;
    SyncRecordsModel(std::optional<QString> id, std::optional<QString> firmaid,
                     std::optional<QString> recordId, std::optional<QString> recordChangeDatetime,
                     std::optional<QString> dbTimezone, std::optional<QString> modul,
                     std::optional<QString> tip, std::optional<QString> tur);

    // Throws WireFormatError when the value is not a readable change-log object.
    static SyncRecordsModel fromJson(const nlohmann::ordered_json& json);
    // Null members are written as null, so all eight keys appear.
    nlohmann::ordered_json toJson() const;

    // A JSON number is refused here, unlike in ProductRecordsModel, whose id is numeric: "42" is
    // accepted, 42 throws.
    const std::optional<QString>& id() const { return m_id; }
    const std::optional<QString>& firmaid() const { return m_firmaid; }
    const std::optional<QString>& recordId() const { return m_recordId; }
    // Unparsed text; the time zone travels apart in dbTimezone(), and nothing here combines the
    // two.
    const std::optional<QString>& recordChangeDatetime() const { return m_recordChangeDatetime; }
    const std::optional<QString>& dbTimezone() const { return m_dbTimezone; }
    const std::optional<QString>& modul() const { return m_modul; }
    const std::optional<QString>& tip() const { return m_tip; }
    const std::optional<QString>& tur() const { return m_tur; }

private:
    std::optional<QString> m_id;
    std::optional<QString> m_firmaid;
    std::optional<QString> m_recordId;
    std::optional<QString> m_recordChangeDatetime;
    std::optional<QString> m_dbTimezone;
    std::optional<QString> m_modul;
    std::optional<QString> m_tip;
    std::optional<QString> m_tur;

    using M = SyncRecordsModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"id", &M::m_id},
                                        WireField{"firmaid", &M::m_firmaid},
                                        WireField{"record_id", &M::m_recordId},
                                        WireField{"record_change_datetime", &M::m_recordChangeDatetime},
                                        WireField{"db_timezone", &M::m_dbTimezone},
                                        WireField{"modul", &M::m_modul},
                                        WireField{"tip", &M::m_tip},
                                        WireField{"tur", &M::m_tur}};
};

} // namespace tavrin
