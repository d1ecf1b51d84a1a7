#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// A branch of a company, as listed by the pre-login reply.
class SubeModel final : public BaseModel<SubeModel> {
public:
    SubeModel() = default;
    SubeModel(std::optional<qint64> id, std::optional<QString> sube, std::optional<QString> name);

    // Throws WireFormatError when the value is not a readable branch object.
    static SubeModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    const std::optional<qint64>& id() const { return m_id; }
    // Branch name preferred for display; name() is the fall-back when it is null.
    const std::optional<QString>& sube() const { return m_sube; }
    const std::optional<QString>& name() const { return m_name; }
    // What the branch is called wherever it is shown or stored: sube(), else name(); none when both are null.
    std::optional<QString> label() const;

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_sube;
    std::optional<QString> m_name;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"id", &SubeModel::m_id},
                                        WireField{"sube", &SubeModel::m_sube},
                                        WireField{"name", &SubeModel::m_name}};
};

} // namespace tavrin
