/*
 * Loads a JSON catalogue into local stores first and moves them into the shared state once reading
 * has succeeded. The parser callback hands each product to the local ProductStore and drops it
 * from the tree; the smaller sections stay in the tree and are read afterwards.
 */
#include "CatalogFile.h"

#include "BackofficeState.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

constexpr int defaultCompany = 1;

} // namespace

void CatalogFile::load(const QString& path, BackofficeState& state) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open catalogue " + path.toStdString());
    }
    ProductStore products;
    bool inProducts = false;
    Json root;
    try {
        // Depth 1 holds the top-level keys, depth 2 the elements of their arrays.
        root = Json::parse(in, [&](int depth, Json::parse_event_t event, Json& parsed) {
            if (depth == 1 && event == Json::parse_event_t::key) {
                // The flag holds until the next top-level key, so objects in the other arrays are
                // kept.
                inProducts = parsed == "products";
            } else if (inProducts && depth == 2 && event == Json::parse_event_t::object_end) {
                products.upsert(parsed, defaultCompany);
                return false;
            }
            return true;
        });
        if (!root.is_object()) {
            throw std::runtime_error("the top level must be a JSON object");
        }
        // Works on a copy, so that a failure here or in the parameters below leaves the state's
        // accounts as they were.
        AccountStore accounts = state.accounts;
        accounts.load(root.value("users", Json::array()), root.value("firmalar", Json::array()));
        ParameterStore parameters;
        for (const Json& parameter : root.value("parameters", Json::array())) {
            parameters.upsert(parameter);
        }
        state.accounts = std::move(accounts);
        state.parameters = std::move(parameters);
    } catch (const std::exception& e) {
        throw std::runtime_error("catalogue " + path.toStdString() + ": " + e.what());
    }
    state.products = std::move(products);
    state.changes.clear();
    state.catalogPath = path;
}

} // namespace tavrin
