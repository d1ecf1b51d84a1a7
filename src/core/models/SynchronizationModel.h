#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// Body of the change-list call: always the first page of up to 10000 entries.
class SynchronizationModel final : public BaseModel<SynchronizationModel> {
public:
    SynchronizationModel(std::optional<QString> token, std::optional<QString> userid);

    nlohmann::ordered_json toJson() const;

    const std::optional<QString>& token() const { return m_token; }
    const std::optional<QString>& userid() const { return m_userid; }
    qint64 page() const { return m_page; }
    qint64 limit() const { return m_limit; }

private:
    std::optional<QString> m_token;
    std::optional<QString> m_userid;
    qint64 m_page = 0;
    qint64 m_limit = 10000;

    using M = SynchronizationModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"token", &M::m_token}, WireField{"userid", &M::m_userid},
                                        WireField{"page", &M::m_page}, WireField{"limit", &M::m_limit}};
};

} // namespace tavrin
