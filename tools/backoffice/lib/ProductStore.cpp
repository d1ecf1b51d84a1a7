/*
 * Keeps the catalogue in two structures that must agree: a map from id to company and serialized
 * record, and per company a list of ids that gives the page order. upsert and remove change both
 * together, so an id in a company's list also has its record in the map. The paging functions walk
 * a list of ids and paste the stored texts into an array without parsing them. A record is
 * normalized when it is first stored; later updates merge into that stored text.
 */
#include "ProductStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

// A null counts as absent, so {"id": null} gives the fallback, while "7" or 7.0 throws because
// neither is a JSON integer.
int integerKey(const Json& object, const char* key, int fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    if (!it->is_number_integer()) {
        throw std::invalid_argument(std::string("product \"") + key + "\" must be an integer");
    }
    return it->get<int>();
}

} // namespace

const std::array<const char*, 29>& ProductStore::fieldNames() {
    static const std::array<const char*, 29> names{
        "id",           "name",         "unit",           "sales_price", "sales_price2",
        "sales_price3", "sales_price4", "sales_price5",   "item_number", "sales_tax",
        "purchase_tax", "type",         "negative_stock", "status",      "barkod",
        "barkod2",      "barkod3",      "urungrubu",      "grupid",      "fiyatkur",
        "fiyatkur2",    "fiyatkur3",    "fiyatkur4",      "fiyatkur5",   "firmaid",
        "marka_isim",   "hizli_satis",  "altbirim",       "documents"};
    return names;
}

nlohmann::ordered_json ProductStore::normalized(const nlohmann::ordered_json& product) {
    Json out = Json::object();
    for (const char* key : fieldNames()) {
        const auto it = product.find(key);
        out[key] = it == product.end() ? Json() : *it;
    }
    // Keys outside the wire list follow in the order the product has them; the check keeps the
    // wire keys from being assigned again.
    for (const auto& [key, value] : product.items()) {
        if (!out.contains(key)) {
            out[key] = value;
        }
    }
    return out;
}

void ProductStore::clear() {
    m_items.clear();
    m_order.clear();
    m_nextId = 1;
}

int ProductStore::upsert(const nlohmann::ordered_json& product, int defaultCompany) {
    if (!product.is_object()) {
        throw std::invalid_argument("a product must be a JSON object");
    }
    const int id = integerKey(product, "id", 0);
    // An id of 0 or below counts as no id, so such a product is added under m_nextId.
    const auto existing = id > 0 ? m_items.find(id) : m_items.end();
    if (existing != m_items.end()) {
        Json merged = Json::parse(existing->second.json);
        // Keys left out of the update keep their stored values, but a key sent as null overwrites.
        // The company is also held in Item and m_order, which a merge does not touch.
        for (const auto& [key, value] : product.items()) {
            if (key != "firmaid") { // a product stays with its company
                merged[key] = value;
            }
        }
        existing->second.json = merged.dump();
        return id;
    }
    const int newId = id > 0 ? id : m_nextId;
    const int company = integerKey(product, "firmaid", defaultCompany);
    Json record = normalized(product);
    record["id"] = newId;
    record["firmaid"] = company;
    m_items[newId] = Item{company, record.dump()};
    m_order[company].push_back(newId);
    // After an explicit id 40 with the counter at 3, the next automatic id is 41. An id below the
    // counter leaves it unchanged, and removal never lowers it.
    m_nextId = std::max(m_nextId, newId + 1);
    return newId;
}

int ProductStore::remove(int id) {
    const auto it = m_items.find(id);
    if (it == m_items.end()) {
        return 0;
    }
    const int company = it->second.company;
    auto& order = m_order[company];
    // upsert appended the id to this list when it created the map entry, so find has a match to
    // erase.
    order.erase(std::find(order.begin(), order.end(), id));
    m_items.erase(it);
    return company;
}

int ProductStore::companyOf(int id) const {
    const auto it = m_items.find(id);
    return it == m_items.end() ? 0 : it->second.company;
}

int ProductStore::count(int company) const {
    const auto it = m_order.find(company);
    return it == m_order.end() ? 0 : static_cast<int>(it->second.size());
}

std::string ProductStore::pageJson(int company, int page, int size) const {
    const auto it = m_order.find(company);
    return it == m_order.end() ? std::string("[]") : pageJson(it->second, page, size);
}

std::string ProductStore::pageJson(const std::vector<int>& ids, int page, int size) const {
    std::string out = "[";
    if (page >= 0 && size > 0) {
        // Page 2 of size 10 covers indexes 20 to 29; a start past the end of the list gives "[]".
        const auto first = static_cast<std::size_t>(page) * static_cast<std::size_t>(size);
        for (std::size_t i = first; i < ids.size() && i < first + static_cast<std::size_t>(size); ++i) {
            const auto item = m_items.find(ids[i]);
            if (item == m_items.end()) {
                continue;
            }
            // Only the bracket is in the text until the first record is added, so an unknown id
            // that was skipped leaves no stray comma.
            if (out.size() > 1) {
                out += ',';
            }
            out += item->second.json;
        }
    }
    out += ']';
    return out;
}

} // namespace tavrin
