/*
 * Describes an acknowledgement body as a fixed set of values plus a property list that ties each
 * to its JSON key. BaseModel compares and hashes through that list, so a member left out of
 * kFields would be ignored by both. There are no setters, so a record keeps the values it was
 * built with.
 */
#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace tavrin {

// Body of both acknowledgement calls (products and parameters).
class CustomMarkAsDeleteModel final : public BaseModel<CustomMarkAsDeleteModel> {
public:
    CustomMarkAsDeleteModel(std::optional<QString> token, std::optional<QString> userid,
                            std::vector<qint64> deletedIds, std::vector<qint64> otherIds, qint64 firmaid);

    nlohmann::ordered_json toJson() const;

    const std::optional<QString>& token() const { return m_token; }
    const std::optional<QString>& userid() const { return m_userid; }
    const std::vector<qint64>& deletedIds() const { return m_deletedIds; }
    const std::vector<qint64>& otherIds() const { return m_otherIds; }
    qint64 firmaid() const { return m_firmaid; }

private:
    // None and an empty text are different values here: two records differing only in that are
    // unequal.
    std::optional<QString> m_token;
    std::optional<QString> m_userid;
    // Order counts in comparisons: {1, 2} and {2, 1} make unequal records.
    std::vector<qint64> m_deletedIds;
    std::vector<qint64> m_otherIds;
    qint64 m_firmaid = 0;

    using M = CustomMarkAsDeleteModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"token", &M::m_token}, WireField{"userid", &M::m_userid},
                                        WireField{"deleted_ids", &M::m_deletedIds},
                                        WireField{"other_ids", &M::m_otherIds},
                                        WireField{"firmaid", &M::m_firmaid}};
};

} // namespace tavrin
