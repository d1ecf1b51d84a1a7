#pragma once

#include "core/models/WireFormatError.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavrin {

// Strict reader and ordered writer shared by every wire record. A record describes itself with kFields (JSON
// key and member, in field order); the value helpers below are chosen by the member's type.
//
// Reading: an absent key is null; text accepts a string or null; a number accepts a JSON number or null and
// keeps its integer part (toward zero; a value outside the 64-bit range is unreadable); a list accepts an
// array or null whose elements are all objects. Anything else throws WireFormatError naming the path to the
// bad value.
class WireCodec final {
public:
    using Json = nlohmann::ordered_json;

    template <typename Record> static Record read(const Json& json, const char* recordName);
    template <typename Record> static Json write(const Record& record);

    static void readValue(const Json& value, std::optional<QString>& out);
    static void readValue(const Json& value, std::optional<qint64>& out);
    template <typename Element>
    static void readValue(const Json& value, std::optional<std::vector<Element>>& out);

    static Json writeValue(const std::optional<QString>& value);
    static Json writeValue(const QString& value);
    static Json writeValue(const std::optional<qint64>& value);
    static Json writeValue(qint64 value);
    static Json writeValue(bool value);
    static Json writeValue(const std::vector<qint64>& values);
    template <typename Element> static Json writeValue(const std::optional<std::vector<Element>>& values);

private:
    template <typename Record> static Record readFields(const Json& json);
    static void requireObject(const Json& json);
    // The value of `key`, null when absent. Records usually list their keys in field order, so the member
    // after the one found last (`next`) is tried first.
    static const Json& valueAt(const Json& object, const char* key, std::size_t& next);
};

template <typename Record> Record WireCodec::read(const Json& json, const char* recordName) {
    try {
        return readFields<Record>(json);
    } catch (const WireFormatError& error) {
        throw error.within(recordName);
    }
}

template <typename Record> WireCodec::Json WireCodec::write(const Record& record) {
    Json json = Json::object();
    std::apply([&](const auto&... field) { ((json[field.key] = writeValue(record.*field.member)), ...); },
               Record::kFields);
    return json;
}

template <typename Element>
void WireCodec::readValue(const Json& value, std::optional<std::vector<Element>>& out) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_array()) {
        throw WireFormatError(std::string("expected a list, got ") + value.type_name());
    }
    std::vector<Element> elements;
    elements.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            elements.push_back(readFields<Element>(value[i]));
        } catch (const WireFormatError& error) {
            throw error.within("[" + std::to_string(i) + "]");
        }
    }
    out = std::move(elements);
}

template <typename Element>
WireCodec::Json WireCodec::writeValue(const std::optional<std::vector<Element>>& values) {
    if (!values) {
        return nullptr;
    }
    Json array = Json::array();
    for (const Element& element : *values) {
        array.push_back(write(element));
    }
    return array;
}

template <typename Record> Record WireCodec::readFields(const Json& json) {
    requireObject(json);
    Record record;
    std::size_t next = 0;
    std::apply(
        [&](const auto&... field) {
            const auto readField = [&](const auto& one) {
                try {
                    readValue(valueAt(json, one.key, next), record.*one.member);
                } catch (const WireFormatError& error) {
                    throw error.within(one.key);
                }
            };
            (readField(field), ...);
        },
        Record::kFields);
    return record;
}

} // namespace tavrin
