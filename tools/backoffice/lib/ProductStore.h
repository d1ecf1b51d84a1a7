#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrin {

// The product catalogue, kept as compact JSON text per product so that large catalogues stay small in memory
// and pages are served without re-encoding. Products keep the order in which they were added, per company.
class ProductStore {
public:
    // The keys of a product record, in wire order.
    static const std::array<const char*, 29>& fieldNames();
    // The record with every wire key in order (absent ones null), followed by any extra keys it carries.
    static nlohmann::ordered_json normalized(const nlohmann::ordered_json& product);

    void clear();
    // Adds a new product or merges the given keys into an existing one (matched by "id"). A product without
    // "id" gets the next free one; one without "firmaid" gets `defaultCompany`. Returns the product's id.
    // Throws std::invalid_argument for a record that is not an object or has a non-integer id or company.
    int upsert(const nlohmann::ordered_json& product, int defaultCompany);
    // Returns the company of the removed product, or 0 when there was none with that id.
    int remove(int id);

    bool contains(int id) const { return m_items.count(id) != 0; }
    // 0 when there is no product with that id.
    int companyOf(int id) const;
    int count() const { return static_cast<int>(m_items.size()); }
    int count(int company) const;
    // The products at positions page*size .. page*size+size-1 of a company, as a JSON array text.
    std::string pageJson(int company, int page, int size) const;
    // The same over the given products (those that exist, in the given order).
    std::string pageJson(const std::vector<int>& ids, int page, int size) const;

private:
    struct Item {
        int company = 0;
        std::string json;
    };

    std::unordered_map<int, Item> m_items;
    std::unordered_map<int, std::vector<int>> m_order; // company -> product ids in catalogue order
    int m_nextId = 1;
};

} // namespace tavrin
