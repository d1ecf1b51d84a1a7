/*
 * Builds a parameter's database row from a JSON element that may spell some fields in two ways.
 * Values are looked up through present, which treats a JSON null like a missing key, and turned to
 * text by textForm; the server's id instead becomes an integer through serverId.
 */
#include "core/services/ParameterRowMapper.h"

#include "core/services/IntegerText.h"

#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

const Json* present(const Json& element, const char* key) {
    const auto it = element.find(key);
    return it != element.end() && !it->is_null() ? &*it : nullptr;
}

// The text form of the first present key, else `fallback`.
DbValue firstText(const Json& element, std::initializer_list<const char*> keys, DbValue fallback) {
    // An empty string counts as present, so "kod": "" keeps "code" from being tried.
    for (const char* key : keys) {
        if (const Json* value = present(element, key)) {
            return ParameterRowMapper::textForm(*value);
        }
    }
    return fallback;
}

DbValue serverId(const Json& element) {
    const Json* id = present(element, "id");
    if (id != nullptr && id->is_number_integer()) {
        return id->get<qint64>();
    }
    // 17 and "17" both give 17; 17.5, letters or a missing id give a null value.
    const auto parsed = IntegerText::parse(id != nullptr ? ParameterRowMapper::textForm(*id) : QString());
    return parsed ? DbValue(*parsed) : DbValue();
}

} // namespace

Row ParameterRowMapper::parameterRow(const Json& element, qint64 company, std::optional<qint64> branch) {
    return Row{
        {QStringLiteral("vexa_id"), serverId(element)},
        {QStringLiteral("firmaid"), company},
        {QStringLiteral("subeid"), branch ? DbValue(QString::number(*branch)) : DbValue()},
        {QStringLiteral("kod"), firstText(element, {"kod", "code"}, QString())},
        {QStringLiteral("deger"), firstText(element, {"deger", "value"}, QString())},
        {QStringLiteral("aciklama"), firstText(element, {"aciklama"}, DbValue())},
    };
}

QString ParameterRowMapper::textForm(const Json& value) {
    // Unquoted for strings, JSON text otherwise: 5 becomes "5" and true becomes "true".
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

} // namespace tavrin
