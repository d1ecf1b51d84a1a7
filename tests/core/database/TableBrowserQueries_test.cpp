/*
 * Runs the table browser's listing, counting, searching and paging against a table whose own name
 * and column name contain quotes and SQL. Set-up creates that table, adds two products and stores
 * a text snapshot of the database; tear-down takes a second snapshot and compares them, so each
 * test also checks that browsing writes nothing. A test that changes the database itself has to
 * renew the stored snapshot afterwards.
 */
#include "DatabaseFixture.h"
#include "core/database/Executor.h"
#include "core/database/TableBrowserQueries.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::DatabaseFixture;

// A table whose names would end or extend a statement if they were pasted into SQL text unquoted.
const QString kHostileTable = QStringLiteral("we\"ird'; DROP TABLE sys_items; --");
// The double quote would close a quoted identifier early, and the rest would then read as a
// condition and a comment.
const QString kHostileColumn = QStringLiteral("a\" OR 1=1 --");

class TableBrowserQueriesTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        onDb([](Executor& e) {
            e.execute(QStringLiteral("CREATE TABLE ") + quoted(kHostileTable) + " (id INTEGER, " +
                      quoted(kHostileColumn) + " TEXT, amount INTEGER)");
            // The nulls matter to the search test: the last row has no value at all, so it counts
            // as a row but no pattern can match it.
            e.execute("INSERT INTO " + quoted(kHostileTable) +
                      " VALUES (1, 'ABC', 1120), (2, NULL, 7), "
                      "(3, 'x', NULL), (NULL, NULL, NULL)");
            e.execute(
                "INSERT INTO sys_items (vexa_id, name, firmaid) VALUES (1, 'Elma', 1), (2, 'Armut', 1)");
            return 0;
        });
        // Taken after the set-up's own writes, so the comparison in TearDown sees only what the
        // test body did.
        m_before = snapshot();
    }
    void TearDown() override {
        EXPECT_EQ(snapshot(), m_before) << "a browser statement changed the database";
    }

    static QString quoted(const QString& name) {
        // replace() changes the string in place, so it works on a copy. Each inner quote is
        // doubled: a"b becomes "a""b".
        QString inner = name;
        return '"' + inner.replace('"', "\"\"") + '"';
    }

    // Every table's definition and rows as text, to show that no statement wrote anything.
    std::string snapshot() {
        return onDb([](Executor& e) {
            QStringList lines;
            const auto dump = [&lines](const std::vector<Row>& rows) {
                for (const Row& row : rows) {
                    QStringList cells;
                    for (const auto& [column, value] : row) {
                        cells << column + '=' +
                                     std::visit(
                                         [](const auto& v) { return QVariant::fromValue(v).toString(); },
                                         value);
                    }
                    lines << cells.join('|');
                }
            };
            // The stored SQL text is part of the snapshot, so a changed, added or dropped
            // definition shows up even if no row differs.
            dump(e.query("SELECT name, sql FROM sqlite_master ORDER BY name"));
            for (const QString& table : TableBrowserQueries::tableNames(e)) {
                dump(e.query("SELECT * FROM " + quoted(table)));
            }
            return lines.join('\n').toStdString();
        });
    }

    std::string m_before;
};

TEST_F(TableBrowserQueriesTest, CatalogueNamesAreQuotedAndNeverRun) {
    const auto names = onDb([](Executor& e) { return TableBrowserQueries::tableNames(e); });
    // The comparison covers order as well as content, and names are listed raw, without quotes. A
    // new table in the schema has to be added here.
    const std::vector<QString> expected = {"sys_items", "sys_items_altbirimler", "sys_parametreler",
                                           "sys_sync", kHostileTable};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(onDb([](Executor& e) { return TableBrowserQueries::rowCount(e, kHostileTable); }), 4);
    const auto columns = onDb([](Executor& e) { return TableBrowserQueries::columnNames(e, kHostileTable); });
    EXPECT_EQ(columns, (std::vector<QString>{"id", kHostileColumn, "amount"}));
    // A name that is not a table fails instead of reaching another statement.
    EXPECT_ANY_THROW(onDb([](Executor& e) { return TableBrowserQueries::rowCount(e, "sys_items\"; --"); }));
}

TEST_F(TableBrowserQueriesTest, SearchIsABoundLikePatternOverEveryColumn) {
    const auto columns = onDb([](Executor& e) { return TableBrowserQueries::columnNames(e, kHostileTable); });
    struct Case {
        QString search;
        qint64 matches;
    };
    // The pattern may match anywhere in a value: 12 is found inside the amount 1120 of the first
    // row. Wildcards typed by the user keep their meaning, so % finds three of the four rows.
    const Case cases[] = {
        {"abc", 1},          // ASCII case is ignored
        {"12", 1},           // numbers match by their digits
        {"%", 3},            // every row with at least one value; an all-null row never matches
        {"_", 3},            // any one character
        {"' OR 1=1 --", 0},  // stays text
        {"\" OR 1=1 --", 0}, // so does a double quote
        {"", 4},             // no search: the whole table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        const auto count = onDb([&](Executor& e) {
            return TableBrowserQueries::matchingCount(e, kHostileTable, columns, c.search);
        });
        EXPECT_EQ(count, c.matches);
        const auto rows = onDb(
            [&](Executor& e) { return TableBrowserQueries::page(e, kHostileTable, columns, c.search, 0); });
        // The first page can be compared with the full count because the table's four rows fit on
        // one page.
        EXPECT_EQ(qint64(rows.size()), c.matches);
    }
}

TEST_F(TableBrowserQueriesTest, PagesOfAHundredRows) {
    onDb([](Executor& e) {
        e.execute("CREATE TABLE many (n INTEGER)");
        // The recursive query yields the numbers 1 to 250: two full pages and a half one.
        e.execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 250) "
                  "INSERT INTO many SELECT n FROM c");
        return 0;
    });
    // The new table is this test's own change; without a fresh snapshot TearDown would report it.
    m_before = snapshot();
    const std::vector<QString> columns = {"n"};
    const auto sizes = onDb([&](Executor& e) {
        std::vector<size_t> result;
        for (qint64 page = 0; page < 4; ++page) {
            result.push_back(TableBrowserQueries::page(e, "many", columns, {}, page).size());
        }
        return result;
    });
    // Pages count from 0, and page 3, past the last row, comes back empty instead of failing.
    EXPECT_EQ(sizes, (std::vector<size_t>{100, 100, 50, 0}));
}

} // namespace
} // namespace tavrin
