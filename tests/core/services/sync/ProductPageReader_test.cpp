// The first download reads a product page straight from the parse events. Whatever the body, the outcome
// must be the one of the ordinary reading: the JSON tree, its "records" read with WireCodec and mapped to
// rows, the ids as the repeat check reads them, the same error text for an unreadable record, the same
// refusal of deep nesting.

#include "core/models/WireFormatError.h"
#include "core/services/ProductPageReader.h"
#include "core/services/SeenProductIds.h"
#include "core/services/SyncError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace tavrin {
namespace {

using Json = nlohmann::ordered_json;

struct PageOutcome {
    bool tooDeep = false;
    std::optional<Json> data; // the body without its "records"
    bool hasRecords = false;
    std::size_t size = 0;
    std::vector<qint64> ids;
    std::vector<Row> rows; // every product's row, then its units' rows
    std::string error;     // of an unreadable record

    bool operator==(const PageOutcome&) const = default;
};

void PrintTo(const PageOutcome& o, std::ostream* out) {
    *out << "tooDeep=" << o.tooDeep << " data=" << (o.data ? o.data->dump() : "none")
         << " records=" << o.hasRecords << " size=" << o.size << " ids=" << o.ids.size()
         << " rows=" << o.rows.size() << " error=" << o.error;
}

constexpr qint64 kCompany = 7;
const QString kEditedAt = QStringLiteral("2026-12-16T10:00:00.000");

void keepRows(PageOutcome& outcome, const std::vector<ProductRows>& products) {
    for (const ProductRows& product : products) {
        outcome.rows.push_back(product.item);
        outcome.rows.insert(outcome.rows.end(), product.units.begin(), product.units.end());
    }
}

// The ordinary reading, as every other reply is read.
PageOutcome ordinary(const QByteArray& body) {
    PageOutcome outcome;
    ReplyBody::Decoded decoded = ReplyBody::read(body);
    outcome.tooDeep = decoded.tooDeep;
    if (decoded.value && decoded.value->is_object()) {
        const auto records = decoded.value->find("records");
        if (records != decoded.value->end() && records->is_array()) {
            outcome.hasRecords = true;
            outcome.size = records->size();
            outcome.ids = SeenProductIds::idsOf(*records);
            if (const auto fault = ProductPageReader::notAPage(outcome.size, outcome.ids)) {
                outcome.error = SyncError(*fault).what();
            } else {
                try {
                    std::vector<ProductRows> rows;
                    for (const ProductRecordsModel& product : ProductPageReader::productsOf(*records)) {
                        ProductRowMapper::addRowsOf(rows, product, kCompany, kEditedAt);
                    }
                    keepRows(outcome, rows);
                } catch (const WireFormatError& error) {
                    outcome.error = error.what();
                }
            }
            decoded.value->erase(records);
        }
    }
    outcome.data = decoded.value;
    return outcome;
}

PageOutcome throughReader(const QByteArray& body) {
    PageOutcome outcome;
    ProductPageReader reader(kCompany, kEditedAt);
    const ReplyBody::Decoded decoded = reader.read(body);
    outcome.tooDeep = decoded.tooDeep;
    outcome.data = decoded.value;
    if (auto records = reader.takeRecords()) {
        outcome.hasRecords = true;
        outcome.size = records->size;
        outcome.ids = records->ids;
        if (records->unreadable) {
            try {
                std::rethrow_exception(records->unreadable);
            } catch (const std::exception& error) {
                outcome.error = error.what();
            }
        } else {
            keepRows(outcome, *records->rows);
        }
    }
    return outcome;
}

QByteArray nested(int levels, const char* inner) {
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

TEST(ProductPageReader, ReadsEveryBodyAsTheOrdinaryReadingDoes) {
    // Root, "records" list, product, then the arrays of an unknown member: 256 levels in all, or one more.
    const QByteArray atLimit = R"({"records":[{"id":1,"x":)" + nested(256 - 3, "") + "}]}";
    const QByteArray tooDeep = R"({"records":[{"id":1,"x":)" + nested(256 - 2, "") + "}]}";
    const std::vector<std::pair<const char*, QByteArray>> bodies = {
        {"a page as the back office sends it",
         R"({"status":"success","message":"","records":[)"
         R"({"id":1,"name":"Çay \u00e7","sales_price":"12.50","barkod3":"1, 2","firmaid":3,)"
         R"("altbirim":[{"id":"7","item_id":"1","carpan":"12","barkod":"869"}],)"
         R"("documents":[{"id":4,"url":"/p/1.jpg"}]},)"
         R"({"id":2,"name":"B","altbirim":null,"documents":[]}]})"},
        {"a record without an id", R"({"records":[{"id":1},{"name":"no id"}]})"},
        {"empty list", R"({"status":"success","records":[]})"},
        {"keys in any order, unknown ones, a repeated one",
         R"({"records":[{"x":{"y":[1,{"z":null}]},"name":"A","id":5,"name":"B","hizli_satis":"1"}],"extra":{"a":[1]}})"},
        {"members before and after the list", R"({"a":[1,{"b":2}],"records":[{"id":1}],"c":null,"d":true})"},
        {"an element that is not an object", R"({"records":[{"id":1},2,null,{"id":3}]})"},
        {"an unreadable record", R"({"records":[{"id":1},{"id":2,"sales_price":12.5}]})"},
        {"an unreadable alternate unit", R"({"records":[{"id":1,"altbirim":[{"id":4}]}]})"},
        {"a fraction where a number belongs", R"({"records":[{"id":1.0,"firmaid":2.7}]})"},
        {"an id beyond 64 bits", R"({"records":[{"id":9223372036854775808}]})"},
        {"an id as text", R"({"records":[{"id":"12"}]})"},
        {"no records", R"({"status":"success","message":""})"},
        {"records that are no list", R"({"records":{"id":1}})"},
        {"null records", R"({"records":null})"},
        {"records twice", R"({"records":[{"id":1}],"records":[{"id":2},{"id":3}]})"},
        {"records twice, the last no list", R"({"records":[{"id":1}],"records":7})"},
        {"records inside another member", R"({"data":{"records":[{"id":1}]}})"},
        {"a list body", R"([{"records":[]}])"},
        {"a text body", R"("records")"},
        {"not JSON", "<html>502</html>"},
        {"cut short", R"({"records":[{"id":1,"name":"A")"},
        {"trailing text", R"({"records":[]} x)"},
        {"nesting at the limit", atLimit},
        {"nesting beyond the limit", tooDeep},
        {"deep nesting outside the list", R"({"a":)" + nested(300, "") + R"(,"records":[]})"},
    };
    for (const auto& [name, body] : bodies) {
        EXPECT_EQ(throughReader(body), ordinary(body)) << name;
    }
    // The cases above do reach the end: the limit is one level apart, and the reader keeps products.
    EXPECT_FALSE(throughReader(atLimit).tooDeep);
    EXPECT_TRUE(throughReader(tooDeep).tooDeep);
    const PageOutcome page = throughReader(bodies.front().second);
    EXPECT_EQ(page.size, 2u);
    EXPECT_EQ(page.ids, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(page.rows.size(), 3u); // two products, one of them with a unit
    // A page whose records are not all products fails, on either way of reading.
    for (const char* notProducts : {R"({"records":[{"id":1},{"name":"no id"}]})", R"({"records":[1,2,3]})"}) {
        EXPECT_FALSE(throughReader(notProducts).error.empty()) << notProducts;
    }
    EXPECT_EQ(page.data->dump(), R"({"status":"success","message":""})");
}

} // namespace
} // namespace tavrin
