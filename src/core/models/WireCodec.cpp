/*
 * Supplies the type-specific half of the JSON codec: the header's templates walk a record's
 * kFields, look up each key with valueAt and pass the value to the readValue overload that fits
 * the member. Readers either set the member or throw WireFormatError, to which the calling
 * templates add the path. Writers turn a missing value into null, so its key stays in the output.
 */
#include "core/models/WireCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavrin {

namespace {

// 2^63 exactly: the first double above the qint64 range.
constexpr double kInt64Bound = 9223372036854775808.0;

std::string expected(const char* kind, const WireCodec::Json& value) {
    return std::string("expected ") + kind + ", got " + value.type_name();
}

qint64 integerPart(double value) {
    const double whole = std::trunc(value);
    // The range test must precede the cast, which is undefined for a value that does not fit.
    // -2^63 fits and passes, 2^63 does not; -2.7 was already cut to -2.
    if (!std::isfinite(whole) || whole < -kInt64Bound || whole >= kInt64Bound) {
        throw WireFormatError("number out of range");
    }
    return static_cast<qint64>(whole);
}

} // namespace

void WireCodec::readValue(const Json& value, std::optional<QString>& out) {
    if (value.is_null()) {
        out.reset();
    } else if (value.is_string()) {
        out = QString::fromStdString(value.get_ref<const std::string&>());
    } else {
        throw WireFormatError(expected("text", value));
    }
}

void WireCodec::readValue(const Json& value, std::optional<qint64>& out) {
    if (value.is_null()) {
        out.reset();
    } else if (value.is_number_unsigned()) {
        // Unsigned is tested before the general integer case because is_number_integer() is also
        // true for unsigned values, and 9223372036854775808 would turn negative there.
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            throw WireFormatError("number out of range");
        }
        out = static_cast<qint64>(number);
    } else if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        out = integerPart(value.get<double>());
    } else {
        throw WireFormatError(expected("a number", value));
    }
}

WireCodec::Json WireCodec::writeValue(const std::optional<QString>& value) {
    return value ? writeValue(*value) : Json(nullptr);
}

WireCodec::Json WireCodec::writeValue(const QString& value) {
    return value.toStdString();
}

WireCodec::Json WireCodec::writeValue(const std::optional<qint64>& value) {
    return value ? writeValue(*value) : Json(nullptr);
}

WireCodec::Json WireCodec::writeValue(qint64 value) {
    return static_cast<std::int64_t>(value);
}

WireCodec::Json WireCodec::writeValue(bool value) {
    return value;
}

WireCodec::Json WireCodec::writeValue(const std::vector<qint64>& values) {
    // Starts as an array explicitly: a default Json is null, which is what an empty list would
    // then become.
    Json array = Json::array();
    for (const qint64 value : values) {
        array.push_back(writeValue(value));
    }
    return array;
}

void WireCodec::requireObject(const Json& json) {
    // valueAt relies on this check; get_ref on a non-object would throw the JSON library's own
    // exception instead of WireFormatError.
    if (!json.is_object()) {
        throw WireFormatError(expected("an object", json));
    }
}

const WireCodec::Json& WireCodec::valueAt(const Json& object, const char* key, std::size_t& next) {
    // Static because a reference to it is returned; a default Json is null.
    static const Json absent;
    const auto& members = object.get_ref<const Json::object_t&>();
    if (next < members.size()) {
        const auto& candidate = *(members.begin() + static_cast<std::ptrdiff_t>(next));
        if (candidate.first == key) {
            ++next;
            return candidate.second;
        }
    }
    const auto found = std::find_if(members.begin(), members.end(),
                                    [key](const auto& member) { return member.first == key; });
    if (found == members.end()) {
        // next stays put: with fields id, name, url and input holding id and url, the failed
        // search for name leaves it at 1, where url is then found at once.
        return absent;
    }
    next = static_cast<std::size_t>(found - members.begin()) + 1;
    return found->second;
}

} // namespace tavrin
