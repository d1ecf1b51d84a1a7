// A barcode matches only itself: "%", "_" and the escape character in scanned text are plain characters,
// on the barcode index as on the literal queries it falls back to.

#include "../DatabaseFixture.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::DatabaseFixture;

class LiteralBarcodesTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        inTransaction([](Executor& e) {
            SysItemsTable::upsertItem(e, {{"vexa_id", qint64(1)},
                                          {"firmaid", qint64(1)},
                                          {"name", QString("Su")},
                                          {"barkod", QString("8690010000004")},
                                          {"barkod3", QString("8690010000011, 8690010000028")},
                                          {"sales_price", QString("11,50")}});
            SysItemsTable::upsertItem(e, {{"vexa_id", qint64(2)},
                                          {"firmaid", qint64(1)},
                                          {"name", QString("Çay")},
                                          {"barkod", QString("AB%1")},
                                          {"barkod3", QString("X_2, Y3, C\\5")},
                                          {"sales_price", QString("40")}});
            SysItemsAltbirimlerTable::upsertAltBirim(e,
                                                     {{"vexa_id", qint64(10)},
                                                      {"item_id", qint64(1)},
                                                      {"alt_birim", QString("Koli")},
                                                      {"carpan", QString("12")},
                                                      {"barkod", QString("8690010000035, 8690010000042")}});
        });
    }
};

TEST_F(LiteralBarcodesTest, WildcardsInScannedTextAreLiteralOnTheIndexAndTheLiteralQueries) {
    const std::pair<QString, std::string> cases[] = {
        {"%", "none"},
        {"_", "none"},
        {"%%", "none"},
        {"8690%", "none"},
        {"%0004", "none"},
        {"869001000004_", "none"}, // would be the Koli's 8690010000042 as a pattern
        {"8690010000_28", "none"}, // an entry in the middle of a product list
        {"%,%", "none"},           // a comma always runs the literal queries
        {"8690010000004", "Su"},   // a real barcode
        {"8690010000028", "Su"},   // the last entry of a barkod3 list
        {" 8690010000011 ", "Su"}, // the first one, with spaces around the scan
        {"8690010000042", "Su (Koli)"},
        {"AB%1", "Çay"}, // a stored "%" matches itself
        {"x_2", "Çay"},  // list entries still ignore ASCII case
        {"C\\5", "Çay"}, // the escape character itself
        {"C5", "none"},
        {"\\", "none"},
    };
    const auto nameOf = [](const std::optional<ProductLookupResult>& result) {
        return result ? result->name().toStdString() : std::string("none");
    };
    for (const auto& [scanned, expected] : cases) {
        const auto [literal, indexed, usesIndex] = onDb([text = scanned](Executor& e) {
            const BarcodeIndex literally; // answers through the literal queries
            const BarcodeIndex index = BarcodeIndex::current(e);
            return std::tuple(BarcodeLookup::lookUp(e, literally, text.trimmed(), 1, {}),
                              BarcodeLookup::lookUp(e, index, text.trimmed(), 1, {}), index.usesIndex());
        });
        ASSERT_TRUE(usesIndex);
        EXPECT_EQ(nameOf(literal), expected) << "literal queries, scanned \"" << scanned.toStdString() << '"';
        EXPECT_EQ(nameOf(indexed), expected) << "barcode index, scanned \"" << scanned.toStdString() << '"';
        EXPECT_EQ(nameOf(test::awaitTask(db().searchByBarcode(scanned))), expected)
            << "kiosk lookup, scanned \"" << scanned.toStdString() << '"';
    }
}

} // namespace
} // namespace tavrin
