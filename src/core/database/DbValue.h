#pragma once

// A database value and a row as the table operations exchange them: integer, real, text or null, keyed by
// column name. std::map keeps rows small and ordered by name; column order, where it matters, comes from
// the catalogue ("PRAGMA table_info").

#include <QString>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace tavrin {

using DbValue = std::variant<std::monostate, qint64, double, QString>;
using Row = std::map<QString, DbValue>;
using DbArgs = std::vector<DbValue>;

inline bool isNull(const DbValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

// The value of `column`, or none when the row lacks it or holds null there.
std::optional<DbValue> presentValue(const Row& row, const QString& column);

// Text form of a value: integers in decimal, reals in shortest form, text unchanged, null as "null".
QString dbValueToText(const DbValue& value);

// An integer unchanged; anything else read as decimal integer text ("42", " -7 "). FormatError otherwise.
qint64 toServerId(const DbValue& value);

// The integer in a value (integer, or decimal text); none otherwise.
std::optional<qint64> dbValueToInteger(const DbValue& value);

} // namespace tavrin
