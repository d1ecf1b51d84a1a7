/*
 * Checks how decoded back-office records become database rows and change groups. Text numbers are
 * parsed strictly, products and their alternate units are mapped to rows, and change entries are
 * grouped by key. Records come from inline JSON or a constructor, so the expected columns can be
 * read off the input.
 */
#include "core/models/ProductRecordsModel.h"
#include "core/models/SyncRecordsModel.h"
#include "core/services/ChangeGroups.h"
#include "core/services/IntegerText.h"
#include "core/services/ProductRowMapper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrin {
namespace {

TEST(IntegerTextTest, AcceptsOnlySignedDecimalDigits) {
    // Blanks around the number and a leading sign are accepted; a blank inside, a lone sign or a
    // fraction gives no value. The last case has 20 digits, more than the 64-bit maximum
    // 9223372036854775807, and must be refused rather than wrapped or clamped.
    const std::pair<QString, std::optional<qint64>> cases[] = {
        {"12", 12},          {" -7 ", -7},          {"+3", 3},
        {"", std::nullopt},  {"1.0", std::nullopt}, {"abc", std::nullopt},
        {"-", std::nullopt}, {"1 2", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IntegerText::parse(text), expected) << text.toStdString();
    }
}

TEST(ProductRowMapperTest, ProductRowFallsBackAndKeepsPicturesCompact) {
    const auto product = ProductRecordsModel::fromJson(nlohmann::ordered_json::parse(
        R"({"id":5,"barkod":"869","documents":[{"id":1,"url":"items/su.png"},{"url":null}]})"));
    // 60 milliseconds must come out as .060, so the fraction is padded to three digits.
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5, 60));
    const Row row = ProductRowMapper::productRow(product, 7, at);
    EXPECT_EQ(row.at("vexa_id"), DbValue(qint64(5)));
    // Two absent members end differently: a missing name is stored as empty text, a missing unit
    // as NULL.
    EXPECT_EQ(row.at("name"), DbValue(QString("")));
    EXPECT_EQ(row.at("unit"), DbValue());
    EXPECT_EQ(row.at("barkod"), DbValue(QString("869")));
    EXPECT_EQ(row.at("firmaid"), DbValue(qint64(7)));
    // The list is compared as text, so member order and the lack of blanks count. The second
    // picture has no id, yet its id is written as null.
    EXPECT_EQ(row.at("documents"),
              DbValue(QString(R"([{"id":1,"url":"items/su.png"},{"id":null,"url":null}])")));
    EXPECT_EQ(row.at("edit_datetime"), DbValue(QString("2026-01-02T03:04:05.060")));

    // An empty picture list is stored as NULL, not as the text [].
    const auto bare =
        ProductRecordsModel::fromJson(nlohmann::ordered_json::parse(R"({"id":6,"documents":[]})"));
    EXPECT_EQ(ProductRowMapper::productRow(bare, 7, at).at("documents"), DbValue());
}

TEST(ProductRowMapperTest, AlternateUnitNeedsAnIntegerIdAndFallsBackToTheCompany) {
    const auto product = ProductRecordsModel::fromJson(nlohmann::ordered_json::parse(R"({"id":1,"altbirim":[
        {"id":"12","firmaid":"x","alt_birim":"Koli","carpan":"12"},
        {"id":"3","firmaid":" 4 "},
        {"id":"a1"},
        {"firmaid":"1"}]})"));
    const auto& units = *product.altbirim();
    // The JSON gives the product id 1 but 99 is passed in, so item_id can only come from the
    // argument. The firmaid "x" is no integer, so the company 7 passed in takes its place.
    const auto first = ProductRowMapper::altBirimRow(units[0], 99, 7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at("vexa_id"), DbValue(qint64(12)));
    EXPECT_EQ(first->at("item_id"), DbValue(qint64(99)));
    EXPECT_EQ(first->at("firmaid"), DbValue(qint64(7)));
    EXPECT_EQ(first->at("alt_birim"), DbValue(QString("Koli")));
    EXPECT_EQ(first->at("fiyat_1"), DbValue());
    EXPECT_EQ(ProductRowMapper::altBirimRow(units[1], 99, 7)->at("firmaid"), DbValue(qint64(4)));
    // Without an integer id there is no row at all, whether the id is malformed or absent.
    EXPECT_FALSE(ProductRowMapper::altBirimRow(units[2], 99, 7));
    EXPECT_FALSE(ProductRowMapper::altBirimRow(units[3], 99, 7));
}

TEST(ChangeGroupsTest, GroupsInFirstSeenOrderWithDistinctRecordIds) {
    auto entry = [](const char* id, const char* record, const char* tur) {
        return SyncRecordsModel(QString(id), std::nullopt, QString(record), std::nullopt, std::nullopt,
                                QString("Stok"), QString("Kart"), QString(tur));
    };
    // Entries 1, 3 and 4 share the key Stok|Kart|sil. Record 10 occurs twice there but is kept
    // once, and entry 4 has an empty record id, so it adds only its change id. The entry "abc" has
    // no integer id and is left out together with its record 12, which leaves five rows of six.
    // SIL differs from sil by case and forms its own group.
    const ChangeGroups grouped({entry("1", "10", "sil"), entry("2", "11", "update"),
                                entry("abc", "12", "sil"), entry("3", "10", "sil"), entry("4", "", "sil"),
                                entry("3", "13", "SIL")},
                               1);
    ASSERT_EQ(grouped.groups().size(), 3u);
    EXPECT_EQ(grouped.groups()[0].key, "Stok|Kart|sil");
    EXPECT_EQ(grouped.groups()[0].changeIds, (std::vector<qint64>{1, 3, 4}));
    EXPECT_EQ(grouped.groups()[0].recordIds, (std::vector<qint64>{10}));
    EXPECT_EQ(grouped.groups()[1].key, "Stok|Kart|update");
    EXPECT_EQ(grouped.groups()[2].key, "Stok|Kart|SIL");
    EXPECT_EQ(grouped.rows().size(), 5u);
}

} // namespace
} // namespace tavrin
