#pragma once

#include "core/database/DbValue.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace tavrin {

// Turns one element of the server's parameter list into a sys_parametreler row. The list is read as raw
// JSON: "kod"/"code" and "deger"/"value" both occur.
class ParameterRowMapper {
public:
    static Row parameterRow(const nlohmann::ordered_json& element, qint64 company,
                            std::optional<qint64> branch);
    // The plain rendering of a JSON value: a string as it is, 7 as "7", true as "true".
    static QString textForm(const nlohmann::ordered_json& value);
};

} // namespace tavrin
