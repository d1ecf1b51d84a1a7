/*
 * Holds the change-list reply: three optional texts beside an optional list of change-log entries.
 * fromJson and toJson share kFields, and the list elements are read and written through
 * SyncRecordsModel::kFields, so a change there alters this reply too. status and error are stored
 * as they come, and fromJson does not throw because of what they say; the caller has to look at
 * them itself.
 */
#pragma once

#include "core/models/BaseModel.h"
#include "core/models/SyncRecordsModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace tavrin {

// Reply of the change-list call: the pending change-log entries.
class SynchronizationResponseModel final : public BaseModel<SynchronizationResponseModel> {
public:
    SynchronizationResponseModel() = default;
    SynchronizationResponseModel(std::optional<QString> status, std::optional<QString> message,
                                 std::optional<QString> error,
                                 std::optional<std::vector<SyncRecordsModel>> records);

    // Throws WireFormatError when the value is not a readable change-list reply.
    static SynchronizationResponseModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    const std::optional<QString>& status() const { return m_status; }
    const std::optional<QString>& message() const { return m_message; }
    const std::optional<QString>& error() const { return m_error; }
    // No value means null or an absent key, while [] gives an empty vector; test the optional
    // before dereferencing it.
    const std::optional<std::vector<SyncRecordsModel>>& records() const { return m_records; }

private:
    std::optional<QString> m_status;
    std::optional<QString> m_message;
    std::optional<QString> m_error;
    std::optional<std::vector<SyncRecordsModel>> m_records;

    using M = SynchronizationResponseModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"status", &M::m_status},
                                        WireField{"message", &M::m_message}, WireField{"error", &M::m_error},
                                        WireField{"records", &M::m_records}};
};

} // namespace tavrin
