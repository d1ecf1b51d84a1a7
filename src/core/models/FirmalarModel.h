#pragma once

#include "core/models/BaseModel.h"
#include "core/models/SubeModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace tavrin {

// A company the signed-in user may work for, with its branches.
class FirmalarModel final : public BaseModel<FirmalarModel> {
public:
    FirmalarModel() = default;
    FirmalarModel(std::optional<qint64> id, std::optional<QString> name,
                  std::optional<std::vector<SubeModel>> sube);

    // Throws WireFormatError when the value is not a readable company object.
    static FirmalarModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    const std::optional<qint64>& id() const { return m_id; }
    const std::optional<QString>& name() const { return m_name; }
    const std::optional<std::vector<SubeModel>>& sube() const { return m_sube; }

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_name;
    std::optional<std::vector<SubeModel>> m_sube;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"id", &FirmalarModel::m_id},
                                        WireField{"name", &FirmalarModel::m_name},
                                        WireField{"sube", &FirmalarModel::m_sube}};
};

} // namespace tavrin
