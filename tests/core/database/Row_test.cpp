/*
 * Checks how a database row keeps its columns and how a single value is turned into text. One test
 * reads rows back through the fixture's database and compares their column order with the schema,
 * the next works on a row built in memory, and the last covers the text form. The in-memory test
 * changes one row step by step, so its expectations depend on the steps before them.
 */
#include "DatabaseFixture.h"
#include "core/database/Executor.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tavrin {
namespace {

using test::DatabaseFixture;

// "b,a,c": the row's column names in its order.
std::string namesOf(const Row& row) {
    QStringList names;
    for (const auto& [column, value] : row) {
        names << column;
    }
    return names.join(',').toStdString();
}

class RowTest : public DatabaseFixture {};

TEST_F(RowTest, RowsComeBackWithTheirColumnsInDeclaredOrder) {
    onDb([](Executor& e) {
        QStringList declared;
        // The declared order is read from the schema at run time, so no column list has to be kept
        // here.
        for (const Row& column : e.query("PRAGMA table_info(sys_items)")) {
            declared << std::get<QString>(column.at("name"));
        }
        // Written in another order than declared: the order of a read row is the table's, not the writer's.
        e.insert("sys_items", {{"name", QString("Çay")}, {"vexa_id", qint64(7)}, {"firmaid", qint64(1)}});
        const auto rows = e.queryTable("sys_items");
        // An assert, not an expect: it leaves the lambda at once, so front() is not called on an
        // empty result.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(namesOf(rows.front()), declared.join(',').toStdString());

        // A column list of the caller's keeps its order; a repeated name keeps its first value.
        const Row picked = e.query("SELECT name, vexa_id, 1 AS x, 2 AS x, id FROM sys_items").front();
        EXPECT_EQ(namesOf(picked), "name,vexa_id,x,id");
        EXPECT_EQ(picked.at("x"), DbValue(qint64(1)));
    });
}

TEST(Row, WorksLikeAMapThatKeepsColumnOrder) {
    Row row{{"b", qint64(1)}, {"a", QString("x")}, {"b", qint64(9)}};
    EXPECT_EQ(namesOf(row), "b,a");
    EXPECT_EQ(row.at("b"), DbValue(qint64(1))) << "the first value of a repeated name stays";

    row["c"] = 2.5;
    // Reading a missing column with [] adds it as null, which is why d appears among the names
    // below.
    EXPECT_TRUE(isNull(row["d"]));
    EXPECT_FALSE(row.emplace("a", qint64(3)).second);
    // Unlike emplace, this replaces the value, and the column keeps its place: a stays second.
    row.insert_or_assign("a", qint64(3));
    EXPECT_EQ(namesOf(row), "b,a,c,d");
    EXPECT_EQ(row.at("a"), DbValue(qint64(3)));
    EXPECT_EQ(row.erase("b"), 1u);
    EXPECT_EQ(row.erase("b"), 0u);
    EXPECT_EQ(row.count("a"), 1u);
    EXPECT_EQ(row.find("b"), row.end());
    EXPECT_THROW((void)row.at("b"), std::out_of_range);
    EXPECT_FALSE(presentValue(row, "d"));
    EXPECT_EQ(presentValue(row, "c"), DbValue(2.5));

    // Equal rows hold the same columns and values, whatever their order.
    const Row same{{"d", DbValue()}, {"c", 2.5}, {"a", qint64(3)}};
    EXPECT_EQ(row, same);
    EXPECT_NE(row, (Row{{"d", DbValue()}, {"c", 2.5}, {"a", qint64(4)}}));
    // A null column differs from an absent one: leaving out d makes the rows unequal.
    EXPECT_NE(row, (Row{{"c", 2.5}, {"a", qint64(3)}}));
}

TEST(DbValueText, ShowsTheStoredDigitsNeverAnExponent) {
    // A whole double keeps its .0 (-3.0) while an integer has none (42); a string passes through
    // unchanged, even one that looks like a number.
    const std::pair<DbValue, QString> cases[] = {{1e20, "100000000000000000000.0"},
                                                 {1e-7, "0.0000001"},
                                                 {12.5, "12.5"},
                                                 {-3.0, "-3.0"},
                                                 {0.1 + 0.2, "0.30000000000000004"},
                                                 {qint64(42), "42"},
                                                 {QString("1e5"), "1e5"},
                                                 {DbValue{}, "null"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(dbValueToText(value), text) << text.toStdString();
    }
}

} // namespace
} // namespace tavrin
