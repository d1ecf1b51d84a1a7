/*
 * Runs the table helpers and the generic Executor calls against the fixture's database and reads
 * the result back. A test hands a lambda to onDb or inTransaction, receives an Executor there,
 * writes through a table helper and then checks rows, counts or exceptions. Rows are
 * column-to-value maps, so a test can leave a column out, set it to null or give the same id as
 * integer or text. Tests that run several cases on one table empty it first where leftovers would
 * change the expected count.
 */
#include "DatabaseFixture.h"
#include "core/database/ArgumentError.h"
#include "core/database/DatabaseError.h"
#include "core/database/FormatError.h"
#include "core/database/SqlIdentifier.h"
#include "core/database/SqliteConnection.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"
#include "core/database/tables/SysSyncTable.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;

// The id is a DbValue, not a qint64, so that callers can pass text, a double or malformed input
// through the same row.
Row product(DbValue vexaId, const QString& name) {
    return {{"vexa_id", vexaId}, {"name", name}, {"firmaid", qint64(1)}};
}

// item_id is stored as given; callers also pass ids for which no product row was made.
Row unit(qint64 vexaId, qint64 itemId) {
    return {{"vexa_id", vexaId}, {"item_id", itemId}, {"alt_birim", QString("Koli")}};
}

qint64 countOf(Executor& e, const QString& table) {
    return qint64(e.queryTable(table).size());
}

class TablesTest : public DatabaseFixture {};

TEST_F(TablesTest, UpsertItemUpdatesByServerIdInAnyIntegerForm) {
    // The second write names the same product in another form; all four forms must reach the row
    // stored under the integer 42.
    struct Case {
        DbValue second;
        const char* label;
    };
    const Case cases[] = {{qint64(42), "integer"},
                          {QString("42"), "text"},
                          {QString(" 42 "), "padded text"},
                          {QString("+42"), "signed text"}};
    for (const Case& c : cases) {
        onDb([&c](Executor& e) {
            // Without a condition this empties the table, so the row count below belongs to this
            // case alone.
            e.remove("sys_items");
            SysItemsTable::upsertItem(e, product(qint64(42), "Eski"));
            // The local id is taken before the second write. If the upsert deleted and reinserted
            // the row, the id could change and the comparison below would show it.
            const qint64 id = std::get<qint64>(SysItemsTable::getItemByVexaId(e, 42)->at("id"));
            SysItemsTable::upsertItem(e, product(c.second, "Yeni"));
            const auto rows = e.queryTable("sys_items");
            // A failed ASSERT leaves only this lambda; the loop still goes on to the next case.
            ASSERT_EQ(rows.size(), 1u) << c.label;
            EXPECT_EQ(rows.front().at("id"), DbValue(id)) << c.label;
            EXPECT_EQ(rows.front().at("name"), DbValue(QString("Yeni"))) << c.label;
            // DbValue compares the held type as well as the value, so an id left in the row as the
            // text "42" would fail here.
            EXPECT_EQ(rows.front().at("vexa_id"), DbValue(qint64(42))) << c.label;
        });
    }
}

TEST_F(TablesTest, UpdateChangesOnlyTheColumnsGiven) {
    onDb([](Executor& e) {
        Row full = product(qint64(7), "Çay");
        full["barkod"] = QString("8690000000007");
        full["unit"] = QString("Adet");
        SysItemsTable::upsertItem(e, full);
        // Only the price is given. The barcode and name checked below must survive, so the update
        // may not write null for columns missing from the row.
        SysItemsTable::upsertItem(e, {{"vexa_id", qint64(7)}, {"sales_price", QString("12,50")}});
        const Row row = *SysItemsTable::getItemByVexaId(e, 7);
        EXPECT_EQ(row.at("barkod"), DbValue(QString("8690000000007")));
        EXPECT_EQ(row.at("sales_price"), DbValue(QString("12,50")));
        EXPECT_EQ(row.at("name"), DbValue(QString("Çay")));
        // Neither write gave this column, so it reads as null, while the key itself is present in
        // the row.
        EXPECT_TRUE(isNull(row.at("documents")));
        EXPECT_FALSE(SysItemsTable::getItemByVexaId(e, 8));
    });
}

TEST_F(TablesTest, ServerIdThatIsNotADecimalIntegerFailsBeforeAnyWrite) {
    // The double 42.0 is refused although it is a whole number, and the last text is all digits
    // but too large for 64 bits.
    const DbValue bad[] = {
        QString("4x2"), QString("0x2A"), QString(""), QString("42.0"), 42.0, QString("99999999999999999999")};
    for (const DbValue& value : bad) {
        const QString label = dbValueToText(value);
        onDb([&](Executor& e) {
            // The connection's running count of changed rows shows a write even if a later step
            // undid its effect, which comparing table contents would miss.
            const qint64 before = e.connection().totalChanges();
            EXPECT_THROW(SysItemsTable::upsertItem(e, product(value, "x")), FormatError)
                << label.toStdString();
            EXPECT_THROW(SysItemsAltbirimlerTable::upsertAltBirim(e, {{"vexa_id", value}}), FormatError);
            EXPECT_THROW(SysSyncTable::upsertSysSyncByVexaId(e, {{"vexa_id", value}}), FormatError);
            // Here the company id is the value that gets parsed; kod is valid, so the error can
            // only come from firmaid.
            EXPECT_THROW(
                SysParametrelerTable::upsertParametre(e, {{"firmaid", value}, {"kod", QString("6-6")}}),
                FormatError);
            EXPECT_EQ(e.connection().totalChanges(), before);
        });
    }
}

TEST_F(TablesTest, SyncUpsertWithoutServerIdIsAnArgumentError) {
    // The id is missing in two ways: the key is absent, or it is present with a null value. Both
    // must give the same error.
    for (const Row& row : {Row{{"modul", QString("stok")}}, Row{{"vexa_id", std::monostate{}}}}) {
        onDb([&row](Executor& e) {
            // A try block instead of EXPECT_THROW, because the message text is compared too.
            try {
                SysSyncTable::upsertSysSyncByVexaId(e, row);
                FAIL() << "no error";
            } catch (const ArgumentError& error) {
                EXPECT_STREQ(error.what(), "upsertSysSyncByVexaId için vexa_id gereklidir.");
            }
            EXPECT_EQ(countOf(e, "sys_sync"), 0);
        });
    }
}

TEST_F(TablesTest, ParametersMatchByCompanyBranchAndCode) {
    struct Case {
        const char* label;
        Row first;
        Row second;
        qint64 rows;
    };
    // An explicit null branch. It must match a row stored with no subeid at all; in SQL "NULL =
    // NULL" is not true, so a plain equality would miss it and insert a second row.
    const DbValue none;
    const Case cases[] = {
        {"same company, code, no branch",
         {{"firmaid", qint64(1)}, {"kod", QString("6-6")}, {"deger", QString("1")}},
         {{"firmaid", qint64(1)}, {"kod", QString("6-6")}, {"subeid", none}, {"deger", QString("2")}},
         1},
        {"branch 3 and no branch",
         {{"firmaid", qint64(1)}, {"kod", QString("6-6")}, {"subeid", QString("3")}},
         {{"firmaid", qint64(1)}, {"kod", QString("6-6")}},
         2},
        {"branch as integer and as text",
         {{"firmaid", qint64(1)}, {"kod", QString("6-6")}, {"subeid", qint64(3)}, {"deger", QString("1")}},
         {{"firmaid", QString("1")},
          {"kod", QString("6-6")},
          {"subeid", QString("3")},
          {"deger", QString("2")}},
         1},
        {"other company",
         {{"firmaid", qint64(1)}, {"kod", QString("6-6")}},
         {{"firmaid", qint64(2)}, {"kod", QString("6-6")}},
         2},
        {"no company: plain inserts", {{"kod", QString("6-6")}}, {{"kod", QString("6-6")}}, 2},
    };
    for (const Case& c : cases) {
        onDb([&c](Executor& e) {
            e.remove("sys_parametreler");
            SysParametrelerTable::upsertParametre(e, c.first);
            SysParametrelerTable::upsertParametre(e, c.second);
            EXPECT_EQ(countOf(e, "sys_parametreler"), c.rows) << c.label;
            // One row alone would also be the outcome if the second write were dropped; deger "2"
            // shows that it updated the first.
            if (c.rows == 1) {
                EXPECT_EQ(e.queryTable("sys_parametreler").front().at("deger"), DbValue(QString("2")))
                    << c.label;
            }
        });
    }
    // A missing code is not caught as a format error: it reaches the table and fails on the
    // constraint there.
    onDb([](Executor& e) {
        EXPECT_THROW(SysParametrelerTable::upsertParametre(e, {{"firmaid", qint64(1)}}),
                     DatabaseError); // kod NOT NULL
    });
}

TEST_F(TablesTest, DeleteItemRemovesItsAlternateUnitsFirst) {
    onDb([](Executor& e) {
        SysItemsTable::upsertItem(e, product(qint64(100), "A"));
        SysItemsTable::upsertItem(e, product(qint64(200), "B"));
        // Units link to the local id, which the insert assigns, so it has to be read back by
        // server id.
        const qint64 a = std::get<qint64>(SysItemsTable::getItemByVexaId(e, 100)->at("id"));
        const qint64 b = std::get<qint64>(SysItemsTable::getItemByVexaId(e, 200)->at("id"));
        SysItemsAltbirimlerTable::upsertAltBirim(e, unit(1, a));
        SysItemsAltbirimlerTable::upsertAltBirim(e, unit(2, a));
        SysItemsAltbirimlerTable::upsertAltBirim(e, unit(3, b));
        // an alternate unit whose item_id equals the server id of A must stay: the link is the local id
        SysItemsAltbirimlerTable::upsertAltBirim(e, unit(4, 100));

        // An unknown server id deletes nothing and must leave all four units in place.
        EXPECT_EQ(SysItemsTable::deleteItemByVexaId(e, 999), 0);
        EXPECT_EQ(countOf(e, "sys_items_altbirimler"), 4);

        // The result counts products only: 1, although two units go with it.
        EXPECT_EQ(SysItemsTable::deleteItemByVexaId(e, 100), 1);
        EXPECT_FALSE(SysItemsTable::getItemByVexaId(e, 100));
        // Sorted by vexa_id, so that left[0] is B's unit 3 and left[1] is unit 4.
        const auto left = e.queryTable("sys_items_altbirimler", {}, {}, "vexa_id");
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(left[0].at("vexa_id"), DbValue(qint64(3)));
        EXPECT_EQ(left[1].at("vexa_id"), DbValue(qint64(4)));
    });
}

TEST_F(TablesTest, AlternateUnitUpsertKeepsOneRowPerServerId) {
    onDb([](Executor& e) {
        SysItemsAltbirimlerTable::upsertAltBirim(e, unit(5, 1));
        // Same server id, now as text, with another item_id: the stored row must move from item 1
        // to item 2.
        Row changed = unit(5, 2);
        changed["vexa_id"] = QString("5");
        SysItemsAltbirimlerTable::upsertAltBirim(e, changed);
        const auto rows = e.queryTable("sys_items_altbirimler");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().at("item_id"), DbValue(qint64(2)));
        EXPECT_EQ(SysItemsAltbirimlerTable::deleteByItemId(e, 2), 1);
    });
}

TEST_F(TablesTest, MarkMultipleAsUsedCountsWhatChanged) {
    inTransaction([](Executor& e) {
        for (qint64 id = 1; id <= 1200; ++id) {
            SysSyncTable::upsertSysSyncByVexaId(e, {{"vexa_id", id}, {"record_id", QString::number(id)}});
        }
    });
    onDb([](Executor& e) {
        const qint64 before = e.connection().totalChanges();
        // An empty list must return 0 without changing a row.
        EXPECT_EQ(SysSyncTable::markMultipleAsUsed(e, {}), 0);
        EXPECT_EQ(e.connection().totalChanges(), before);
        // 5000 was never stored, so four ids give a count of 3.
        EXPECT_EQ(SysSyncTable::markMultipleAsUsed(e, {3, 5, 5000, 7}), 3);
        std::vector<qint64> many;
        // Ids 1201 to 1300 do not exist. 3, 5 and 7 are marked already but still count, since an
        // update counts the rows it matches: 1200 in all.
        for (qint64 id = 1; id <= 1300; ++id) {
            many.push_back(id);
        }
        EXPECT_EQ(SysSyncTable::markMultipleAsUsed(e, many), 1200); // more ids than one statement takes
        EXPECT_EQ(e.queryTable("sys_sync", "is_used = ?", {QString("1")}).size(), 1200u);
    });
}

TEST_F(TablesTest, SyncUpsertUpdatesTheStoredEntry) {
    onDb([](Executor& e) {
        SysSyncTable::upsertSysSyncByVexaId(e, {{"vexa_id", qint64(9)}, {"tur", QString("update")}});
        SysSyncTable::upsertSysSyncByVexaId(e, {{"vexa_id", QString("9")}, {"tur", QString("delete")}});
        const auto rows = e.queryTable("sys_sync");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().at("tur"), DbValue(QString("delete")));
        // Neither write gave is_used, so this is the value an entry starts with, and the upsert
        // leaves it alone.
        EXPECT_EQ(rows.front().at("is_used"), DbValue(QString("0")));
    });
}

TEST_F(TablesTest, CountIsTheNumberOfProducts) {
    // An empty table counts as 0 rather than failing.
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 0);
    inTransaction([](Executor& e) {
        for (qint64 id = 1; id <= 250; ++id) {
            SysItemsTable::upsertItem(e, product(id, "p"));
        }
    });
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 250);
}

TEST_F(TablesTest, GenericHelpersQuoteNamesAndBindValues) {
    onDb([](Executor& e) {
        const QString table = "we\"ird table";
        // execute takes raw SQL, so the name is quoted by hand here; the helpers below get the
        // bare name and quote it themselves.
        e.execute("CREATE TABLE " + quoteIdentifier(table) +
                  " (id INTEGER PRIMARY KEY, \"select\" TEXT, n REAL)");
        const QString hostile = "x'); DROP TABLE sys_items; --";
        for (qint64 i = 1; i <= 5; ++i) {
            // insert returns the new row id, 1 to 5 here, and n runs from 0.5 to 2.5.
            EXPECT_EQ(e.insert(table, {{"select", hostile}, {"n", double(i) / 2}}), i);
        }
        EXPECT_EQ(countOf(e, "sys_items"), 0); // still there, and empty
        // Row 2 is replaced as a whole: n is not given, so it turns null and drops out of the
        // comparison below.
        EXPECT_EQ(e.insert(table, {{"id", qint64(2)}, {"select", QString("yeni")}}, ConflictRule::replace),
                  2);
        // Without the replace rule, an id already in the table is an error.
        EXPECT_THROW(e.insert(table, {{"id", qint64(2)}}), DatabaseError);

        // Rows 3, 4 and 5 have n above 0.6. In descending order that is 5, 4, 3; skipping one and
        // taking two leaves 4 and 3, whose n is 1.5.
        const auto page = e.queryTable(table, "n > ?", {0.6}, quoteIdentifier("id") + " DESC", 2, 1);
        ASSERT_EQ(page.size(), 2u);
        EXPECT_EQ(page[0].at("id"), DbValue(qint64(4)));
        EXPECT_EQ(page[1].at("n"), DbValue(1.5));
        EXPECT_EQ(e.queryTable(table, {}, {}, "id", std::nullopt, 3).size(), 2u); // offset without limit
        EXPECT_EQ(e.update(table, {{"n", std::monostate{}}}, "id >= ?", {qint64(4)}), 2);
        // An update with no columns has nothing to set and is refused before the condition
        // matters.
        EXPECT_THROW(e.update(table, {}, "id = 1", {}), ArgumentError);
        // Rows 1, 3, 4 and 5 still hold the text; row 2 was replaced by "yeni".
        EXPECT_EQ(e.remove(table, "\"select\" = ?", {hostile}), 4);
        // SQLite's change counter keeps its last value across a CREATE, so the 4 from the delete
        // above must not be returned here.
        EXPECT_EQ(e.execute("CREATE TEMP TABLE t (x)"), 0);
    });
}

TEST(SqlIdentifier, QuotesAndDoublesInnerQuotes) {
    // An inner quote is doubled, so x"; DROP stays one identifier instead of ending at the quote.
    // An empty name still yields a quoted pair.
    const std::pair<QString, QString> cases[] = {{"sys_items", "\"sys_items\""},
                                                 {"a\"b", "\"a\"\"b\""},
                                                 {"", "\"\""},
                                                 {"x\"; DROP", "\"x\"\"; DROP\""}};
    for (const auto& [name, quoted] : cases) {
        EXPECT_EQ(quoteIdentifier(name), quoted);
    }
}

} // namespace
} // namespace tavrin
