/*
 * Runs barcode lookups against a small filled database and compares each answer as one line of
 * text, then checks the price, currency and image helpers that such a line depends on. fillFixture
 * writes products, alternate units and price-tier parameters for each database test; search asks
 * by barcode with an optional company and branch, and describe flattens the answer. The storage
 * address comes from an environment variable held in the process-wide DeploymentConfig, so SetUp
 * sets it before reloading and TearDown undoes both. The plain TEST cases use neither the database
 * nor the environment.
 */
#include "../DatabaseFixture.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseError.h"
#include "core/database/ProductResultBuilder.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"
#include "core/models/PriceExtract.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;

// A stored NULL under a name, so that a parameter row without a branch can be told from one whose
// branch is an empty string.
const DbValue null{};

// The fixed keys are written after the columns, so they win over an entry of the same name. No
// local id is set: the table hands the ids out in insertion order, and the units' item_id relies
// on that.
Row product(qint64 vexaId, const QString& name,
            std::initializer_list<std::pair<const QString, DbValue>> columns) {
    Row row(columns);
    row["vexa_id"] = vexaId;
    row["name"] = name;
    row["firmaid"] = qint64(1);
    return row;
}

// item_id is the product's local id, not its vexa_id: the units of the product with vexa_id 101
// carry item_id 1.
Row unit(qint64 vexaId, qint64 itemId, std::initializer_list<std::pair<const QString, DbValue>> columns) {
    Row row(columns);
    row["vexa_id"] = vexaId;
    row["item_id"] = itemId;
    return row;
}

// The tier is looked up under code 6-6. Company 6 stores its value under 6-7 instead and therefore
// stays at tier 1.
Row tierParameter(qint64 firmaId, DbValue subeId, const QString& deger) {
    return {{"firmaid", firmaId}, {"subeid", subeId}, {"kod", QString("6-6")}, {"deger", deger}};
}

// Products 1 to 3 (local ids 1 to 3), their alternate units, and price-tier parameters of several
// companies.
void fillFixture(Executor& e) {
    // The order matters, because the units point at local ids 1 to 3. Su has prices for tiers 1,
    // 2, 3 and 5 only. Çay has no barkod, no unit and a first document without a url. Kahve stores
    // an empty unit, which is kept as it is, while Çay's absent one becomes "Adet".
    const Row products[] = {
        product(101, "Su 0,5 L",
                {{"barkod", QString("8690000000011")},
                 {"barkod3", QString("111, 222 ,333")},
                 {"sales_price", QString("2,50")},
                 {"sales_price2", QString("2,00")},
                 {"sales_price3", QString("3,75")},
                 {"sales_price5", QString("5")},
                 {"unit", QString("Adet")},
                 {"documents", QString(R"([{"id":1,"url":"items/a.jpg"}])")}}),
        product(102, "Çay",
                {{"barkod2", QString("SHARED1")},
                 {"barkod3", QString("444")},
                 {"item_number", QString("STK-2")},
                 {"sales_price", QString("1.234,56")},
                 {"fiyatkur", QString(" usd ")},
                 {"documents", QString(R"([{"id":1},{"url":"items/b.jpg"}])")}}),
        product(103, "Kahve",
                {{"barkod", QString("555")},
                 {"sales_price", QString("10")},
                 {"fiyatkur", QString("CHF")},
                 {"unit", QString("")},
                 {"documents", QString(R"([{"url":"https://cdn.test/k.jpg"}])")}}),
    };
    // Units 201 and 202 have no usable price of their own (empty and 0), so they are priced from
    // the product. Unit 204 repeats a product's barcode, 205 points at a product that does not
    // exist, and 206 has no unit name, which a product's unit list shows as "Birim".
    const Row units[] = {
        unit(201, 1,
             {{"alt_birim", QString("Koli")},
              {"carpan", QString("12")},
              {"fiyat_1", QString("")},
              {"barkod", QString("8690000000028")}}),
        unit(202, 1,
             {{"alt_birim", QString("Paket")},
              {"carpan", QString("6")},
              {"fiyat_1", QString("0")},
              {"barkod", QString("PK1, PK2")}}),
        unit(203, 1,
             {{"alt_birim", QString("Palet")},
              {"carpan", QString("100")},
              {"fiyat_1", QString("5")},
              {"fiyatkur_1", QString("EUR")},
              {"barkod_kodu", QString("PAL-1")}}),
        unit(204, 2, {{"barkod", QString("SHARED1")}}),
        unit(205, 99, {{"barkod", QString("ORPHAN")}}),
        unit(206, 3, {{"barkod", QString("NONAME")}}),
        unit(207, 3,
             {{"alt_birim", QString("Düzine")},
              {"carpan", QString("12")},
              {"fiyat_1", QString("-3")},
              {"barkod", QString("NEG-12")}}),
    };
    // Company 1 has a tier for branch 3 and another for the whole company. Company 2 writes "no
    // branch" as an empty string instead of NULL. Companies 3, 4 and 5 name a tier without a
    // price, a zero and a word, and all of them end at tier 1.
    const Row parameters[] = {
        tierParameter(1, QString("3"), " 3 "),
        tierParameter(1, null, "2"),
        tierParameter(2, QString(""), "5"),
        tierParameter(3, null, "7"),
        tierParameter(4, null, "0"),
        tierParameter(5, null, "beş"),
        {{"firmaid", qint64(6)}, {"kod", QString("6-7")}, {"deger", QString("3")}},
    };
    for (const Row& row : products) {
        SysItemsTable::upsertItem(e, row);
    }
    for (const Row& row : units) {
        SysItemsAltbirimlerTable::upsertAltBirim(e, row);
    }
    for (const Row& row : parameters) {
        SysParametrelerTable::upsertParametre(e, row);
    }
}

// One line per result, so a failing case shows every field at once.
QString describe(const std::optional<ProductLookupResult>& result) {
    if (!result) {
        return "none";
    }
    QStringList units;
    // The units are written in the order the result holds them, so the expected text fixes that
    // order too.
    for (const AltBirimDisplayInfo& u : result->altBirimler()) {
        units << u.altBirim() + "=" + u.formattedPrice();
    }
    // The multi-argument arg fills all places in one pass, so a "%1" inside a name or barcode
    // would stay as it is instead of being replaced by a later value.
    return QString("%1 | %2 | %3 | %4 | %5 | %6 | %7")
        .arg(result->name(), result->barkod(), result->formattedPrice(), result->currency(), result->unit(),
             result->imageUrl().value_or("no image"), units.join(", "));
}

class LookupCasesTest : public DatabaseFixture {
protected:
    // The variable must be set before reload, or the picture addresses would not start with the
    // test host. The base SetUp comes before inTransaction, which works on the fixture's database.
    void SetUp() override {
        qputenv("TAVRIN_STORAGE_URL", "https://img.test");
        DeploymentConfig::reload();
        DatabaseFixture::SetUp();
        inTransaction([](Executor& e) { fillFixture(e); });
    }
    // The configuration outlives the test, so it is reloaded once the variable is gone; otherwise
    // later tests in the same process would still see the test host.
    void TearDown() override {
        qunsetenv("TAVRIN_STORAGE_URL");
        DeploymentConfig::reload();
    }
    // Leaving out both company and branch gives tier 1. An error inside the task comes out of
    // awaitTask as an exception, which the error test depends on.
    std::optional<ProductLookupResult> search(const QString& barcode, std::optional<qint64> firma = {},
                                              std::optional<qint64> sube = {}) {
        return awaitTask(db().barcodeLookup().searchByBarcode(barcode, firma, sube));
    }
};

TEST_F(LookupCasesTest, BarcodesResolveToProductsAndUnitsInTheActiveTier) {
    // The places take the price and the unit list. The second field is the product's own barkod
    // even when it was found by 111. Çay has no barkod, so its line repeats the code that was
    // asked for.
    const QString su =
        "Su 0,5 L | 8690000000011 | %1 | TL | Adet | https://img.test/storage/items/a.jpg | %2";
    // Koli is 2.50 x 12 = 30.00 and Paket 2.50 x 6 = 15.00. Palet has its own tier 1 price and
    // currency, so its multiplier of 100 is not used.
    const QString suTier1 = su.arg("2.50 ₺", "Koli=30.00 TL, Paket=15.00 TL, Palet=5.00 EUR");
    // "1.234,56" is no price it can read: unknown, never 0, and so is the unit priced from it
    const QString cay = "Çay | %1 | Fiyat bilgisi yok |  usd  | Adet | no image | Birim=Fiyat bilgisi yok";
    // A branch's own parameter comes before the company's: company 1 gives tier 3 for branch 3,
    // and tier 2 for branch 9 or no branch. In tier 3 Palet has no price of its own, so it becomes
    // 3.75 x 100 = 375.00 in the product's currency, not in EUR.
    struct Case {
        QString barcode;
        std::optional<qint64> firma;
        std::optional<qint64> sube;
        QString expected;
    } cases[] = {
        // matching
        {"  8690000000011 \t", {}, {}, suTier1},
        {"111", {}, {}, suTier1},
        {"222", {}, {}, suTier1},
        {"333", {}, {}, suTier1},
        {"22", {}, {}, "none"},
        {"444", {}, {}, cay.arg("444")},
        {"STK-2", {}, {}, cay.arg("STK-2")},
        {"SHARED1", {}, {}, cay.arg("SHARED1")}, // the product wins over the unit with the same barcode
        {"8690000000028",
         {},
         {},
         "Su 0,5 L (Koli) | 8690000000028 | 30.00 ₺ | TL | Koli | https://img.test/storage/items/a.jpg | "},
        {"pk2",
         {},
         {},
         "Su 0,5 L (Paket) | PK1, PK2 | 15.00 ₺ | TL | Paket | https://img.test/storage/items/a.jpg | "},
        {"PAL-1",
         {},
         {},
         "Su 0,5 L (Palet) | PAL-1 | 5.00 € | EUR | Palet | https://img.test/storage/items/a.jpg | "},
        {"NONAME", {}, {}, "Kahve | NONAME | 10.00 CHF | CHF |  | https://cdn.test/k.jpg | "},
        {"555",
         {},
         {},
         "Kahve | 555 | 10.00 CHF | CHF |  | https://cdn.test/k.jpg | Birim=10.00 CHF, Düzine=120.00 CHF"},
        // a negative pack price is no price: the product's times the multiplier
        {"NEG-12", {}, {}, "Kahve (Düzine) | NEG-12 | 120.00 CHF | CHF | Düzine | https://cdn.test/k.jpg | "},
        {"ORPHAN", {}, {}, "none"},
        {"", {}, {}, "none"},
        {"   ", {}, {}, "none"},
        // price tier
        {"111", 1, 3, su.arg("3.75 ₺", "Koli=45.00 TL, Paket=22.50 TL, Palet=375.00 TL")},
        {"111", 1, 9, su.arg("2.00 ₺", "Koli=24.00 TL, Paket=12.00 TL, Palet=200.00 TL")},
        {"111", 1, {}, su.arg("2.00 ₺", "Koli=24.00 TL, Paket=12.00 TL, Palet=200.00 TL")},
        {"111", 2, 1, su.arg("5.00 ₺", "Koli=60.00 TL, Paket=30.00 TL, Palet=500.00 TL")},
        {"111", 3, {}, suTier1},
        {"111", 4, {}, suTier1},
        {"111", 5, {}, suTier1},
        {"111", 6, {}, suTier1},
    };
    // Every case runs even after a mismatch. A 0 in the message stands for a company or branch
    // that was left out.
    for (const Case& c : cases) {
        EXPECT_EQ(describe(search(c.barcode, c.firma, c.sube)), c.expected)
            << c.barcode.toStdString() << " firma " << c.firma.value_or(0) << " sube " << c.sube.value_or(0);
    }
}

// Both stores are filled with a company that has a tier, so reading the wrong one shows up as 5
// instead of 3, not as a harmless default.
TEST_F(LookupCasesTest, ManagerUsesTheCompanyAndBranchOfItsOwnPreferences) {
    // The process-wide store names another company (tier 5); the manager must not read it.
    CacheManager& global = CacheManager::instance();
    awaitTask(global.init());
    awaitTask(global.saveFirmaAndSube(2, QString("Başka"), 1, QString("Başka Şube")));
    QTemporaryDir folder;
    // The folder is declared before the store and the store before the manager, so each outlives
    // whatever was built on it.
    CacheManager own(folder.path());
    awaitTask(own.init());
    awaitTask(own.saveFirmaAndSube(1, QString("Firma"), 3, QString("Şube")));
    DatabaseManager manager(dbPath(), own);

    EXPECT_EQ(awaitTask(manager.getActivePriceTier()), 3);
    EXPECT_EQ(awaitTask(manager.searchByBarcode(" 333 "))->formattedPrice(), "3.75 ₺");
    // Without a stored company the tier falls back to 1, and the same manager notices this without
    // being rebuilt.
    awaitTask(own.clearSession());
    EXPECT_EQ(awaitTask(manager.getActivePriceTier()), 1);
    // This store is shared by the whole process, so company 2 must not stay in it for later tests.
    awaitTask(global.clearSession());
}

// A broken database must come out as an exception. An empty result would read as an unknown
// barcode, which is an ordinary answer.
TEST_F(LookupCasesTest, DatabaseErrorsReachTheCaller) {
    onDb([](Executor& e) { e.execute("DROP TABLE sys_items_altbirimler"); });
    EXPECT_THROW(search("no such code"), DatabaseError);
}

// A single comma or point is the decimal sign, so "1,234" is 1.234 and shows as 1.23, not as a
// thousand. Text with both signs, infinities and NaN are unknown. A readable zero or negative
// amount is kept here; only the unit pricing below passes over it.
TEST(PriceText, OnlyAReadableAmountIsAPriceAndAnUnknownOneNeverShowsAsZero) {
    struct Case {
        std::optional<DbValue> value;
        std::optional<double> expected;
        QString shown; // as the product card shows it
    } cases[] = {
        {std::nullopt, std::nullopt, "Fiyat bilgisi yok"},
        {QString(""), std::nullopt, "Fiyat bilgisi yok"},
        {QString("  "), std::nullopt, "Fiyat bilgisi yok"},
        {QString("abc"), std::nullopt, "Fiyat bilgisi yok"},
        {QString("1.234,50"), std::nullopt, "Fiyat bilgisi yok"}, // grouping point and decimal comma
        {QString("inf"), std::nullopt, "Fiyat bilgisi yok"},
        {QString("nan"), std::nullopt, "Fiyat bilgisi yok"},
        {QString("0"), 0.0, "0.00 ₺"},
        {QString("0,00"), 0.0, "0.00 ₺"},
        {QString("12,50"), 12.5, "12.50 ₺"},
        {QString(" 12.5 "), 12.5, "12.50 ₺"},
        {QString("1,234"), 1.234, "1.23 ₺"},
        {QString("-3"), -3.0, "-3.00 ₺"},
        {qint64(7), 7.0, "7.00 ₺"},
    };
    for (const Case& c : cases) {
        const std::string text = c.value ? dbValueToText(*c.value).toStdString() : "null";
        EXPECT_EQ(PriceExtract::readAmount(c.value), c.expected) << text;
        // An absent value becomes a NULL column here, so the row path is tested with NULL and
        // readAmount with an empty optional. Tier 1 reads sales_price.
        Row item{{"sales_price", c.value ? *c.value : DbValue()}};
        const auto extract = PriceExtract::extractPriceData(item, 1);
        EXPECT_EQ(ProductLookupResult("a", "b", extract.price, "TL", "Adet", {}, {}).formattedPrice(),
                  c.shown)
            << text;
    }
}

// A unit's own price counts only when it is readable and above 0. Otherwise the product's price is
// multiplied, as in 2.5 x 12 = 30.00. A missing multiplier counts as 1, an unreadable one makes
// the price unknown, and a known product price of 0 gives 0.00.
TEST(PriceText, AUnitWithoutItsOwnPriceIsPricedFromTheProductOnlyWhenBothAreKnown) {
    struct Case {
        const char* what;
        DbValue fiyat;
        DbValue carpan;
        std::optional<double> productPrice;
        QString shown;
    } cases[] = {
        {"own price", QString("5"), QString("12"), 2.5, "Koli: 5.00 TL"},
        {"own price, product unknown", QString("5"), QString("12"), std::nullopt, "Koli: 5.00 TL"},
        {"no own price", QString(""), QString("12"), 2.5, "Koli: 30.00 TL"},
        {"own price 0", QString("0"), QString("12"), 2.5, "Koli: 30.00 TL"},
        {"product price 0", QString("abc"), QString("12"), 0.0, "Koli: 0.00 TL"},
        {"no multiplier stored", DbValue(), DbValue(), 2.5, "Koli: 2.50 TL"},
        {"product unknown", QString(""), QString("12"), std::nullopt, "Koli: Fiyat bilgisi yok"},
        {"multiplier unreadable", QString(""), QString("on iki"), 2.5, "Koli: Fiyat bilgisi yok"},
    };
    for (const Case& c : cases) {
        const Row unit{{"fiyat_1", c.fiyat}, {"carpan", c.carpan}};
        const auto extract = PriceExtract::extractAltBirimPriceData(unit, 1, c.productPrice);
        const AltBirimDisplayInfo info("Koli", extract.price, "TL");
        EXPECT_EQ("Koli: " + info.formattedPrice(), c.shown) << c.what;
    }
}

// Codes are trimmed and compared without regard to case, an empty one means lira, and one without
// a symbol comes back trimmed and in capitals.
TEST(FormatCurrency, SymbolsForKnownCodesAndTheCodeOtherwise) {
    const std::pair<QString, QString> cases[] = {{"TL", "₺"},     {"try", "₺"}, {" usd ", "$"},
                                                 {"EUR", "€"},    {"gbp", "£"}, {"CHF", "CHF"},
                                                 {" chf", "CHF"}, {"", "₺"},    {"  ", "₺"}};
    for (const auto& [code, symbol] : cases) {
        EXPECT_EQ(ProductLookupResult::formatCurrency(code), symbol) << code.toStdString();
    }
    // The nearest double to 1234567.005 lies just below it, so two decimals give .00, not .01. The
    // amount has no grouping signs.
    EXPECT_EQ(ProductLookupResult("a", "b", 1234567.005, "TL", "Adet", {}, {}).formattedPrice(),
              "1234567.00 ₺");
}

// Only the first entry counts: when it has no usable url, a later one is not tried. A relative
// path is joined to the base with a slash, while a full http address is left alone.
TEST(ImageUrl, FirstDocumentsUrlJoinedToTheStorageBase) {
    const QString base = "https://img.test/storage";
    const std::pair<std::optional<DbValue>, std::optional<QString>> cases[] = {
        {QString(R"([{"id":1,"url":"items/a.jpg"}])"), "https://img.test/storage/items/a.jpg"},
        {QString(R"([{"url":"http://x.test/a.jpg"},{"url":"b"}])"), "http://x.test/a.jpg"},
        {QString(R"([{"id":1},{"url":"items/b.jpg"}])"), std::nullopt},
        {QString(R"([{"url":null}])"), std::nullopt},
        {QString(R"([{"url":""}])"), std::nullopt},
        {QString(R"([{"url":5}])"), std::nullopt},
        {QString(R"(["items/a.jpg"])"), std::nullopt},
        {QString(R"([])"), std::nullopt},
        {QString(R"({"url":"a.jpg"})"), std::nullopt},
        {QString("[{"), std::nullopt},
        {QString(""), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [documents, expected] : cases) {
        EXPECT_EQ(ProductResultBuilder::extractImageUrl(documents, base), expected)
            << (documents ? dbValueToText(*documents).toStdString() : "null");
    }
}

} // namespace
} // namespace tavrin
