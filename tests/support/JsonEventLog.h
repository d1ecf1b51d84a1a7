#pragma once

// Writes down the parse events a JSON text gives, to compare the event scanner with nlohmann's parser (tests
// and the fuzzer).

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavrin::test {

// Writes down every event; refuses the event numbered `refuseAt` (none by default).
struct JsonEventLog {
    std::vector<std::string> events;
    std::size_t refuseAt = static_cast<std::size_t>(-1);

    bool add(std::string event) {
        events.push_back(std::move(event));
        return events.size() - 1 != refuseAt;
    }
    bool null() { return add("null"); }
    bool boolean(bool value) { return add(value ? "true" : "false"); }
    bool number_integer(nlohmann::ordered_json::number_integer_t value) {
        return add("int " + std::to_string(value));
    }
    bool number_unsigned(nlohmann::ordered_json::number_unsigned_t value) {
        return add("uint " + std::to_string(value));
    }
    bool number_float(nlohmann::ordered_json::number_float_t value, const std::string& text) {
        // nlohmann writes the locale's decimal point into the text, the scanner keeps the '.' as written.
        std::string written = text;
        std::replace(written.begin(), written.end(), *std::localeconv()->decimal_point, '.');
        return add("float " + nlohmann::ordered_json(value).dump() + " " + written);
    }
    bool string(std::string& value) { return add("string " + value); }
    bool binary(nlohmann::ordered_json::binary_t&) { return add("binary"); }
    bool start_object(std::size_t size) { return add("{ " + std::to_string(size)); }
    bool key(std::string& key) { return add("key " + key); }
    bool end_object() { return add("}"); }
    bool start_array(std::size_t size) { return add("[ " + std::to_string(size)); }
    bool end_array() { return add("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::ordered_json::exception&) {
        return false;
    }
};

} // namespace tavrin::test
