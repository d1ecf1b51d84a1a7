/*
 * Exercises the database manager on real SQLite files: creating folders and schema, reopening,
 * transactions, chains of units, open hooks, and lookups running beside a writer. Work is passed
 * as callables that receive an Executor and run on the manager's worker; awaitTask blocks the test
 * until a task ends and lets its error through. Several tests start more than one task before
 * awaiting any, because the order of queueing is what they check. Log lines are collected by a
 * process-wide Qt handler, and what has truly been committed is read over a second connection to
 * the same file.
 */
#include "DatabaseFixture.h"
#include "core/database/ArgumentError.h"
#include "core/database/DatabaseError.h"
#include "core/database/SqliteConnection.h"
#include "core/database/tables/SysItemsTable.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;

// Qt takes a plain function pointer as message handler, which cannot carry state, so the collected
// lines are global. The mutex is needed because messages can be logged from the worker thread
// while the test reads them.
std::mutex g_messagesMutex;
QStringList g_messages;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::lock_guard lock(g_messagesMutex);
    g_messages << message;
}

// Collects log messages for the lifetime of the object. Meanwhile they do not reach the previous
// handler. There is one shared list, so a second capture inside the first would empty what the
// first had gathered.
class MessageCapture {
public:
    MessageCapture() {
        // The list outlives each capture, so lines from an earlier test are dropped before
        // counting begins.
        g_messages.clear();
        m_previous = qInstallMessageHandler(captureMessage);
    }
    // Puts the earlier handler back even when a fatal assertion leaves the test early.
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    // Returns a copy made under the lock, so the caller can filter it while other threads go on
    // logging.
    QStringList messages() const {
        std::lock_guard lock(g_messagesMutex);
        return g_messages;
    }

private:
    QtMessageHandler m_previous;
};

QStringList columnsOf(Executor& e, const QString& table) {
    QStringList columns;
    for (const Row& row : e.query("PRAGMA table_info(" + table + ")")) {
        columns << std::get<QString>(row.at("name"));
    }
    return columns;
}

// Leaves out SQLite's own objects, such as the automatic indexes behind UNIQUE constraints, so
// only names given by the schema remain. They come back sorted, and the expected lists must be
// alphabetical too.
QStringList namesOf(Executor& e, const QString& type) {
    QStringList names;
    for (const Row& row :
         e.query("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' "
                 "ORDER BY name",
                 {type})) {
        names << std::get<QString>(row.at("name"));
    }
    return names;
}

// A small row that sys_items accepts; leaving out the name makes the insert fail, which other
// tests use to provoke an error.
Row product(qint64 vexaId, const QString& name = "Ürün") {
    return {{"vexa_id", vexaId}, {"name", name}, {"firmaid", qint64(1)}};
}

// Works on the default path instead of the fixture's temporary file, since the creation of that
// folder tree is itself under test.
TEST(DatabaseManagerDefaultPath, FirstStartCreatesFoldersSchemaAndIndexes) {
    const QString documents = QDir::homePath() + "/Documents";
    // Removes what an earlier run left behind, so that opening has to build everything from
    // nothing.
    QDir(documents + "/Tavrin").removeRecursively();
    DatabaseManager db;
    MessageCapture capture;
    EXPECT_EQ(awaitTask(db.getTotalProductsCount()), 0);

    const QString path = DatabaseManager::defaultPath();
    EXPECT_TRUE(path.endsWith("/Tavrin/database/tavrin.db")) << path.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    // The whole list is compared, so a first start may log this one line and nothing else, and
    // creating the schema stays silent.
    EXPECT_EQ(capture.messages(), QStringList{"[DatabaseManager] Veritabanı yolu: " + path});

    auto schema = db.run([](Executor& e) {
        EXPECT_EQ(namesOf(e, "table"), (QStringList{"barcode_codes", "sys_items", "sys_items_altbirimler",
                                                    "sys_parametreler", "sys_sync"}));
        EXPECT_EQ(namesOf(e, "index"),
                  (QStringList{"idx_sys_items_altbirimler_barkod", "idx_sys_items_altbirimler_barkod_kodu",
                               "idx_sys_items_altbirimler_item_id", "idx_sys_items_altbirimler_vexa_id",
                               "idx_sys_items_barkod", "idx_sys_items_barkod2", "idx_sys_items_barkod3",
                               "idx_sys_items_item_number", "idx_sys_items_vexa_id",
                               "idx_sys_parametreler_firmaid", "idx_sys_parametreler_kod",
                               "idx_sys_sync_is_used", "idx_sys_sync_record_id", "idx_sys_sync_vexa_id"}));
        EXPECT_EQ(columnsOf(e, "sys_items").join(','),
                  "id,vexa_id,name,unit,sales_price,sales_price2,sales_price3,sales_price4,sales_price5,"
                  "item_number,sales_tax,purchase_tax,type,negative_stock,status,barkod,barkod2,barkod3,"
                  "urungrubu,grupid,fiyatkur,fiyatkur2,fiyatkur3,fiyatkur4,fiyatkur5,firmaid,marka_isim,"
                  "hizli_satis,documents,insert_datetime,edit_datetime");
        EXPECT_EQ(columnsOf(e, "sys_items_altbirimler").join(','),
                  "id,vexa_id,item_id,firmaid,ana_birim,alt_birim,carpan,fiyat_1,fiyat_2,fiyat_3,fiyat_4,"
                  "fiyat_5,fiyatkur_1,fiyatkur_2,fiyatkur_3,fiyatkur_4,fiyatkur_5,barkod,barkod_kodu,"
                  "insert_datetime,edit_datetime");
        EXPECT_EQ(columnsOf(e, "sys_parametreler").join(','),
                  "id,vexa_id,firmaid,subeid,kod,deger,aciklama,insert_datetime,edit_datetime");
        EXPECT_EQ(columnsOf(e, "sys_sync").join(','),
                  "id,vexa_id,firmaid,record_id,record_change_datetime,modul,tip,tur,is_used,is_entegrated,"
                  "insert_datetime,edit_datetime");
        EXPECT_EQ(e.query("PRAGMA user_version").front().begin()->second, DbValue(qint64(1)));
        // Write-ahead logging is stored in the file and lets readers continue beside a writer, on
        // which the lookup test further down relies.
        EXPECT_EQ(e.query("PRAGMA journal_mode").front().begin()->second, DbValue(QString("wal")));
        // SQLite keeps foreign key enforcement per connection, so the manager has to switch it on
        // at each open; the file does not remember it.
        EXPECT_EQ(e.query("PRAGMA foreign_keys").front().begin()->second, DbValue(qint64(1)));
    });
    awaitTask(std::move(schema));
}

class DatabaseManagerTest : public DatabaseFixture {};

TEST_F(DatabaseManagerTest, ColumnConstraintsAndDefaultsApply) {
    onDb([](Executor& e) {
        e.insert("sys_sync", {{"vexa_id", qint64(5)}});
        const Row sync = e.queryTable("sys_sync").front();
        // DbValue comparison includes the held type: the default is the text "0", and an integer 0
        // would not be equal.
        EXPECT_EQ(sync.at("is_used"), DbValue(QString("0")));
        EXPECT_EQ(sync.at("is_entegrated"), DbValue(QString("0")));
        EXPECT_TRUE(std::holds_alternative<QString>(sync.at("insert_datetime")));
        // The name is missing here, and kod in the next statement. Neither failed insert leaves a
        // row, so product(1) can still go in afterwards.
        EXPECT_THROW(e.insert("sys_items", {{"vexa_id", qint64(1)}, {"firmaid", qint64(1)}}), DatabaseError);
        EXPECT_THROW(e.insert("sys_parametreler", {{"firmaid", qint64(1)}}), DatabaseError);
        e.insert("sys_items", product(1));
        EXPECT_THROW(e.insert("sys_items", product(1)), DatabaseError); // UNIQUE without the replace rule
    });
}

// A missing sys_sync is added to the existing file, whereas a missing sys_items_altbirimler makes
// the manager put the file aside. Product 7 tells the two outcomes apart: it survives only if the
// file was kept.
TEST_F(DatabaseManagerTest, DatabaseWithoutSyncTableGainsItOnOpen) {
    onDb([](Executor& e) {
        e.execute("DROP TABLE sys_sync");
        e.insert("sys_items", product(7));
    });
    // The schema is checked while opening, so the connection has to be closed; the next onDb opens
    // it again.
    awaitTask(db().close());
    onDb([](Executor& e) {
        EXPECT_TRUE(namesOf(e, "table").contains("sys_sync"));
        EXPECT_EQ(namesOf(e, "index").filter("idx_sys_sync_").size(), 3);
        EXPECT_EQ(SysItemsTable::getCount(e), 1);
    });
}

TEST_F(DatabaseManagerTest, ClearAllTablesEmptiesEverythingAndRestartsIds) {
    onDb([](Executor& e) {
        // Uses up ids 1 to 5, so that a counter which was not reset would hand out 6 below.
        for (qint64 id = 1; id <= 5; ++id) {
            e.insert("sys_items", product(id));
        }
        e.insert("sys_items_altbirimler", {{"vexa_id", qint64(1)}, {"item_id", qint64(1)}});
        e.insert("sys_parametreler", {{"kod", QString("6-6")}});
        e.insert("sys_sync", {{"vexa_id", qint64(1)}});
    });
    awaitTask(db().clearAllTables());
    onDb([](Executor& e) {
        for (const QString& table :
             QStringList{"sys_items", "sys_items_altbirimler", "sys_parametreler", "sys_sync"}) {
            EXPECT_TRUE(e.queryTable(table).empty()) << table.toStdString();
        }
        // insert returns the new row id, and 1 proves that numbering restarted along with the
        // deletion.
        EXPECT_EQ(e.insert("sys_items", product(99)), 1);
    });
}

TEST_F(DatabaseManagerTest, ClearAllTablesReportsATableItCannotEmptyAndGoesOn) {
    onDb([](Executor& e) {
        e.insert("sys_items", product(1));
        e.execute("CREATE TABLE guarded (x)");
        e.execute("INSERT INTO guarded VALUES (1)");
        // Makes each DELETE on this table fail with the message "kept". The table is not part of
        // the schema, so an error naming it also shows that clearing covers tables found in the
        // file.
        e.execute("CREATE TRIGGER keep BEFORE DELETE ON guarded BEGIN SELECT RAISE(ABORT, 'kept'); END");
    });
    MessageCapture capture;
    // Does not throw: the failure of a single table is logged and the others are still emptied.
    awaitTask(db().clearAllTables());
    EXPECT_EQ(capture.messages().filter("[DatabaseManager] Error clearing table guarded: kept").size(), 1)
        << capture.messages().join('\n').toStdString();
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 0);
}

TEST_F(DatabaseManagerTest, ConcurrentOpensShareOneConnection) {
    MessageCapture capture;
    // Both requests start before either is awaited, so the second can arrive while the first is
    // still opening.
    auto first = db().database();
    auto second = db().database();
    SqliteConnection* a = awaitTask(std::move(first));
    SqliteConnection* b = awaitTask(std::move(second));
    EXPECT_EQ(a, b);
    // The path is logged once per open, so a single line means a single open, not merely equal
    // pointers.
    EXPECT_EQ(capture.messages().filter("Veritabanı yolu").size(), 1);
    EXPECT_EQ(awaitTask(db().database()), a);
}

// A failed open must not be remembered. The same manager object fails while a file occupies the
// folder's place and works as soon as that file is gone.
TEST_F(DatabaseManagerTest, OpenFailureReachesTheCallerAndTheNextUseRetries) {
    const QString blocker = m_dir.path() + "/blocked";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    file.close();
    DatabaseManager blocked(blocker + "/database/tavrin.db");
    EXPECT_THROW(awaitTask(blocked.getTotalProductsCount()), DatabaseError);
    EXPECT_THROW(awaitTask(blocked.database()), DatabaseError);
    ASSERT_TRUE(QFile::remove(blocker));
    EXPECT_EQ(awaitTask(blocked.getTotalProductsCount()), 0);
}

TEST_F(DatabaseManagerTest, TransactionRollsBackAsAWholeAndRethrows) {
    // The error does not come from SQLite, yet it has to undo both inserts and arrive with its own
    // type.
    EXPECT_THROW(inTransaction([](Executor& e) {
                     e.insert("sys_items", product(1));
                     e.insert("sys_items", product(2));
                     throw ArgumentError("stop");
                 }),
                 ArgumentError);
    EXPECT_THROW(
        inTransaction([](Executor& e) {
            // This upsert succeeds by itself; it must vanish because the next one in the same
            // transaction fails.
            SysItemsTable::upsertItem(e, product(3));
            SysItemsTable::upsertItem(e, {{"vexa_id", qint64(4)}, {"firmaid", qint64(1)}}); // no name
        }),
        DatabaseError);
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 0);
    inTransaction([](Executor& e) { EXPECT_TRUE(e.inTransaction()); });
    // Work passed to run gets no transaction around it, and none may be left open by the failures
    // above.
    onDb([](Executor& e) { EXPECT_FALSE(e.inTransaction()); });
}

TEST_F(DatabaseManagerTest, TransactionHoldsStatementsQueuedBehindIt) {
    // tasks start at once, so both units are queued on the worker before either is awaited
    auto writing = db().transaction([](Executor& e) {
        e.insert("sys_items", product(1));
        // Gives the count time to slip in between the two inserts if it could; it would then
        // return 1 instead of 2.
        QThread::msleep(50);
        e.insert("sys_items", product(2));
    });
    auto counting = db().getTotalProductsCount();
    EXPECT_EQ(awaitTask(std::move(counting)), 2);
    awaitTask(std::move(writing));
}

TEST_F(DatabaseManagerTest, TransactionsInTurnLetWorkQueuedMeanwhileRunBetweenUnits) {
    // Filled on the worker and read only after the chain has been awaited, so it needs no lock.
    std::vector<bool> inOwnTransaction;
    auto writing = db().transactionsInTurn(3, [&inOwnTransaction](Executor& e, std::size_t index) {
        inOwnTransaction.push_back(e.inTransaction());
        e.insert("sys_items", product(qint64(index) + 1));
    });
    // Queued behind the first unit; each next unit is queued only when the one before it ends, so this
    // waits for one unit, not for the whole chain.
    auto counting = db().getTotalProductsCount();
    // The order is unit 0, the count, then units 1 and 2, hence 1 here and 3 at the end.
    EXPECT_EQ(awaitTask(std::move(counting)), 1);
    awaitTask(std::move(writing));
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 3);
    EXPECT_EQ(inOwnTransaction, std::vector<bool>(3, true));
}

TEST_F(DatabaseManagerTest, TransactionsInTurnStopAtTheFirstErrorWithThatUnitRolledBack) {
    std::vector<std::size_t> ran;
    EXPECT_THROW(awaitTask(db().transactionsInTurn(4,
                                                   [&ran](Executor& e, std::size_t index) {
                                                       // Recorded before anything can fail, so the failing
                                                       // unit is listed as well.
                                                       ran.push_back(index);
                                                       e.insert("sys_items", product(qint64(index) + 1));
                                                       if (index == 1) {
                                                           throw ArgumentError("stop");
                                                       }
                                                   })),
                 ArgumentError);
    EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1}));
    // Unit 0 was committed on its own, unit 1 was rolled back, and units 2 and 3 never ran, which
    // leaves one row.
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 1);
    // A chain of zero units finishes normally without calling the function.
    awaitTask(db().transactionsInTurn(0, [](Executor&, std::size_t) { FAIL() << "no unit to run"; }));
}

using Commits = DatabaseManager::Commits;

TEST_F(DatabaseManagerTest, OrderedChainsRunOneAfterTheOtherAndNotAfterAFailure) {
    std::vector<std::string> ran;
    // Builds a unit that notes its name and index, then throws at failAt; std::nullopt equals no
    // index, so such a chain runs through. The name and failAt are copied because the unit
    // outlives this call, while ran is shared by reference.
    const auto chainOf = [&ran](std::string name, std::optional<std::size_t> failAt) {
        return [&ran, name, failAt](Executor&, std::size_t index) {
            ran.push_back(name + std::to_string(index));
            if (failAt == index) {
                throw ArgumentError(name + " failed");
            }
        };
    };
    {
        DatabaseManager::ChainOrder order;
        // Given while the first is still queued: b waits for all of a, whatever runs between a's units.
        auto a = db().transactionsInTurn(3, chainOf("a", std::nullopt), Commits::each, &order);
        auto b = db().transactionsInTurn(2, chainOf("b", std::nullopt), Commits::each, &order);
        auto between = db().run([&ran](Executor&) { ran.push_back("other"); });
        // Awaiting b first is deliberate: it can only finish once all of a has run.
        awaitTask(std::move(b));
        awaitTask(std::move(a));
        awaitTask(std::move(between));
        // Where the unrelated job lands among the units is left open, so it is taken out before
        // comparing.
        std::erase(ran, "other");
        EXPECT_EQ(ran, (std::vector<std::string>{"a0", "a1", "a2", "b0", "b1"}));
        // Given after the one before it has ended: it simply runs.
        ran.clear();
        awaitTask(db().transactionsInTurn(1, chainOf("c", std::nullopt), Commits::each, &order));
        EXPECT_EQ(ran, (std::vector<std::string>{"c0"}));
    }
    {
        // A fresh order, since a failure stays attached to the order and stops every chain given
        // to it later.
        DatabaseManager::ChainOrder order;
        ran.clear();
        auto a = db().transactionsInTurn(3, chainOf("a", 1), Commits::each, &order);
        auto b = db().transactionsInTurn(2, chainOf("b", std::nullopt), Commits::each, &order);
        auto c = db().transactionsInTurn(2, chainOf("c", std::nullopt), Commits::each, &order);
        // Pointers, because tasks can be moved but not copied into a list.
        for (QCoro::Task<void>* chain : {&a, &b, &c}) {
            try {
                awaitTask(std::move(*chain));
                ADD_FAILURE() << "no error";
            } catch (const ArgumentError& error) {
                EXPECT_STREQ(error.what(), "a failed"); // the first failure, for every chain after it
            }
        }
        EXPECT_EQ(ran, (std::vector<std::string>{"a0", "a1"}));
        // A chain given after the failed one has ended does not run either.
        EXPECT_THROW(awaitTask(db().transactionsInTurn(1, chainOf("d", std::nullopt), Commits::each, &order)),
                     ArgumentError);
        EXPECT_EQ(ran.size(), 2u);
    }
}

// What another process would see: the rows committed to the file.
qint64 committedProducts(const QString& path) {
    // Opens its own connection for each call, so it sees neither uncommitted rows nor an older
    // snapshot. The fallback of -1 cannot be mistaken for a row count.
    Executor reader(std::make_unique<SqliteConnection>(path));
    return reader.queryInteger("SELECT count(*) FROM sys_items").value_or(-1);
}

TEST_F(DatabaseManagerTest, SharedUnitsCommitTogetherBeforeAnythingElseRuns) {
    std::vector<qint64> seenOutside;
    const auto unit = [this, &seenOutside](Executor& e, std::size_t index) {
        // Looks from outside before inserting: with a commit after each unit the values would be
        // 0, 1, 2 instead of three zeros.
        seenOutside.push_back(committedProducts(dbPath()));
        e.insert("sys_items", product(qint64(index) + 1));
    };
    auto writing = db().transactionsInTurn(3, unit, Commits::shared);
    awaitTask(std::move(writing));
    EXPECT_EQ(seenOutside, (std::vector<qint64>{0, 0, 0})) << "no commit between shared units";
    // Any other job commits them first; a unit waits for nothing more than that.
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 3);
    EXPECT_EQ(committedProducts(dbPath()), 3);
    // Nothing is pending at this point, and asking for a commit anyway must be harmless.
    awaitTask(db().commitSharedUnits());

    // With nothing else to do the worker commits them by itself, and so does a manager going away.
    awaitTask(db().transactionsInTurn(
        1, [](Executor& e, std::size_t) { e.insert("sys_items", product(4)); }, Commits::shared));
    // The worker commits at a moment of its own choosing, so the test polls for up to 500 times 10
    // ms, about 5 seconds, and stops as soon as the fourth row is visible.
    for (int i = 0; i < 500 && committedProducts(dbPath()) != 4; ++i) {
        QThread::msleep(10);
    }
    EXPECT_EQ(committedProducts(dbPath()), 4);
    awaitTask(db().transactionsInTurn(
        1, [](Executor& e, std::size_t) { e.insert("sys_items", product(5)); }, Commits::shared));
    // Destroying the manager must commit the pending unit rather than drop it.
    m_db.reset();
    EXPECT_EQ(committedProducts(dbPath()), 5);
}

TEST_F(DatabaseManagerTest, AFailingSharedUnitKeepsTheUnitsBeforeItOnlyWhenItWroteNothing) {
    struct Case {
        const char* name;
        bool writesBeforeFailing;
        qint64 kept;
    };
    // Unit 2 throws in both cases. If it wrote nothing, the rows of units 0 and 1 are kept, giving
    // 2. If it had already inserted, the open transaction contains its row too and is rolled back
    // as a whole, giving 0.
    const Case cases[] = {{"fails before writing (a stopped run)", false, 2},
                          {"fails after writing", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use one database, so the rows kept by the first must not count in the second.
        awaitTask(db().clearAllTables());
        const auto unit = [&c](Executor& e, std::size_t index) {
            if (index < 2 || c.writesBeforeFailing) {
                e.insert("sys_items", product(qint64(index) + 1));
            }
            if (index == 2) {
                throw ArgumentError("stop");
            }
        };
        EXPECT_THROW(awaitTask(db().transactionsInTurn(4, unit, Commits::shared)), ArgumentError);
        awaitTask(db().commitSharedUnits()); // the unit's error was reported once, by its chain
        EXPECT_EQ(committedProducts(dbPath()), c.kept);
        EXPECT_EQ(awaitTask(db().getTotalProductsCount()), c.kept);
    }
}

TEST_F(DatabaseManagerTest, AFailedSharedCommitIsReportedOnce) {
    onDb([](Executor& e) {
        e.execute("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
        // A deferred constraint lets the INSERT succeed and is checked at COMMIT, so the chain
        // itself ends without an error.
        e.execute("CREATE TABLE child (parent INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED)");
    });
    // The missing parent is only noticed at COMMIT.
    awaitTask(db().transactionsInTurn(
        1, [](Executor& e, std::size_t) { e.execute("INSERT INTO child VALUES (7)"); }, Commits::shared));
    // The chain has already reported success, so the failed commit surfaces at the next request to
    // commit. The second request must not repeat it.
    EXPECT_THROW(awaitTask(db().commitSharedUnits()), DatabaseError);
    awaitTask(db().commitSharedUnits());
    // The rejected row is gone, and the connection is usable again.
    EXPECT_EQ(onDb([](Executor& e) { return e.queryInteger("SELECT count(*) FROM child"); }), 0);
}

TEST_F(DatabaseManagerTest, ErrorsCrossBackWithSqliteMessage) {
    try {
        onDb([](Executor& e) { e.query("SELECT * FROM no_such_table"); });
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        // Searches for SQLite's text inside the message, so wording around it does not matter.
        EXPECT_NE(std::string(error.what()).find("no such table: no_such_table"), std::string::npos);
        EXPECT_NE(error.code(), 0);
    }
}

TEST_F(DatabaseManagerTest, OpenHooksRunAfterEveryOpenAndOnTheCurrentConnection) {
    int runs = 0;
    onDb([](Executor& e) { e.insert("sys_items", product(1)); });
    // Added while the connection is already open, so it has to run on that one as well. A
    // temporary table lives only as long as its connection, which makes hook_probe evidence that
    // the hook ran on the connection being queried.
    db().addOpenHook([&runs](Executor& e) {
        ++runs;
        e.execute("CREATE TEMP TABLE hook_probe AS SELECT vexa_id FROM sys_items");
    });
    EXPECT_EQ(onDb([](Executor& e) { return e.queryTable("hook_probe").size(); }), 1u);
    awaitTask(db().close());
    EXPECT_EQ(onDb([](Executor& e) { return e.queryTable("hook_probe").size(); }), 1u);
    // Once for the connection that was open when the hook was added, once for the reopened one.
    EXPECT_EQ(runs, 2);

    bool fail = true;
    // The flag is captured by reference so the same hook can fail first and succeed later. Adding
    // it does not throw; the error reaches the next use of the database.
    db().addOpenHook([&fail](Executor&) {
        if (fail) {
            throw DatabaseError("hook failed");
        }
    });
    EXPECT_THROW(awaitTask(db().getTotalProductsCount()), DatabaseError);
    fail = false;
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 1);
    EXPECT_EQ(runs, 3); // the failed open was dropped, so every hook ran again on the new connection
}

TEST_F(DatabaseManagerTest, ALookupWaitsForNoQueuedWorkAndNoWriter) {
    inTransaction([](Executor& e) {
        e.insert("sys_items",
                 {{"vexa_id", qint64(1)}, {"name", "Çay"}, {"firmaid", qint64(1)}, {"barkod", "111"}});
    });
    ASSERT_TRUE(awaitTask(db().searchByBarcode("111")).has_value());
    // A write holding its transaction open on the worker (a long unit, a slow search), more work queued
    // behind it; bounded, so a lookup stuck behind it fails the test instead of hanging it.
    std::promise<void> gate;
    // The future is shared because a plain one cannot be copied, and neither could a closure
    // holding it.
    auto writing = db().transaction([opened = gate.get_future().share()](Executor& e) {
        e.insert("sys_items",
                 {{"vexa_id", qint64(2)}, {"name", "Su"}, {"firmaid", qint64(1)}, {"barkod", "222"}});
        opened.wait_for(std::chrono::seconds(20));
    });
    auto queued = db().getTotalProductsCount();
    // Declared outside the EXPECT_NO_THROW block so the results can be checked after the writer
    // has been released.
    std::optional<ProductLookupResult> found;
    std::optional<ProductLookupResult> uncommitted;
    EXPECT_NO_THROW({
        found = awaitTask(db().searchByBarcode("111"), 3000);
        uncommitted = awaitTask(db().searchByBarcode("222"), 3000);
    });
    // Opened before the fatal assertion below, so that a failing test does not leave the worker
    // waiting.
    gate.set_value();
    awaitTask(std::move(writing));
    // This count was queued behind the transaction and therefore includes both products, while the
    // lookups overtook them both.
    EXPECT_EQ(awaitTask(std::move(queued)), 2);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name(), "Çay");
    EXPECT_FALSE(uncommitted.has_value()) << "a lookup saw a write before its commit";
    // The same barcode that was not found a moment ago is visible once the transaction has
    // committed.
    EXPECT_TRUE(awaitTask(db().searchByBarcode("222")).has_value());
}

// Called twice before the first open and once more with the database in use, so neither repetition
// nor timing may disturb it.
TEST_F(DatabaseManagerTest, InitFfiIsHarmlessToRepeat) {
    awaitTask(db().initFfiIfNeeded());
    awaitTask(db().initFfiIfNeeded());
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 0);
    awaitTask(db().initFfiIfNeeded());
}

} // namespace
} // namespace tavrin
