/*
 * Copies the getters of a lookup result into an ordered JSON object, so the keys come out in the
 * order written here. The text is dumped without indentation and line breaks inside strings are
 * escaped, which keeps each answer on one line.
 */
#include "LookupJson.h"

#include "core/models/ProductLookupResult.h"

#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

// An unknown price is null, never 0.
nlohmann::ordered_json priceJson(const std::optional<double>& price) {
    // A default-constructed JSON value is null.
    return price ? nlohmann::ordered_json(*price) : nlohmann::ordered_json();
}

} // namespace

std::string LookupJson::line(const std::optional<ProductLookupResult>& result) {
    if (!result) {
        return "null";
    }
    // Created as an array explicitly, so that a product with no entries gives [] and not null.
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    for (const AltBirimDisplayInfo& unit : result->altBirimler()) {
        // A list of pairs that each start with a string becomes a JSON object, so one object is
        // appended per entry.
        units.push_back({{"altBirim", unit.altBirim().toStdString()},
                         {"price", priceJson(unit.price())},
                         {"currency", unit.currency().toStdString()}});
    }
    const nlohmann::ordered_json object = {
        {"name", result->name().toStdString()},
        {"barkod", result->barkod().toStdString()},
        {"price", priceJson(result->price())},
        {"currency", result->currency().toStdString()},
        {"unit", result->unit().toStdString()},
        {"imageUrl", result->imageUrl() ? nlohmann::ordered_json(result->imageUrl()->toStdString())
                                        : nlohmann::ordered_json()},
        {"formattedPrice", result->formattedPrice().toStdString()},
        {"altBirimler", units},
    };
    return object.dump();
}

} // namespace tavrin
