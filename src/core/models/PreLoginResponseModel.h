#pragma once

#include "core/models/BaseModel.h"
#include "core/models/FirmalarModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace tavrin {

// Reply of the pre-login call: the companies (and their branches) the user may work for.
class PreLoginResponseModel final : public BaseModel<PreLoginResponseModel> {
public:
    PreLoginResponseModel() = default;
    PreLoginResponseModel(std::optional<QString> userId, std::optional<std::vector<FirmalarModel>> firmalar,
                          std::optional<QString> message);

    // Throws WireFormatError when the value is not a readable pre-login reply.
    static PreLoginResponseModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    const std::optional<QString>& userId() const { return m_userId; }
    const std::optional<std::vector<FirmalarModel>>& firmalar() const { return m_firmalar; }
    const std::optional<QString>& message() const { return m_message; }

private:
    std::optional<QString> m_userId;
    std::optional<std::vector<FirmalarModel>> m_firmalar;
    std::optional<QString> m_message;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"user_id", &PreLoginResponseModel::m_userId},
                                        WireField{"firmalar", &PreLoginResponseModel::m_firmalar},
                                        WireField{"message", &PreLoginResponseModel::m_message}};
};

} // namespace tavrin
