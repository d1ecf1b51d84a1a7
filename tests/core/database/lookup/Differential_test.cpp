// The barcode index against the literal queries on random catalogues (RandomCatalogue.h): after inserts,
// updates, conflict-rule replacements, deletes, a rolled-back transaction and clearAllTables; across a
// reopen; beside another process that writes, or is killed in the middle of its writes; after writes of
// another program (a plain SQLite connection), also while no connection of the kiosk is open; after its
// triggers or table were dropped; and through a first download's suspension and one-pass rebuild.

#include "../DatabaseFixture.h"
#include "RandomCatalogue.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeIndexSchema.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;
using test::RandomCatalogue;

// Runs SQL on a plain connection of its own, with no code of the kiosk: another program's writes.
void writeWithPlainSqlite(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Some tests call this while the kiosk's connection is open, so wait up to 15 seconds for a
    // lock instead of failing at once with "busy".
    sqlite3_busy_timeout(db, 15000);
    char* error = nullptr;
    // The statements run in order and stop at the first that fails. On failure the message is
    // allocated by SQLite and must be freed; on success the pointer stays null, which sqlite3_free
    // accepts.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Tests change the database in some way, then call expectAgreement, which puts the catalogue's
// queries to both the index and the literal queries. usesIndex is checked separately, because
// agreement alone does not show that lookups would pick the index.
class DifferentialTest : public DatabaseFixture {
protected:
    void writeRandomly(RandomCatalogue& catalogue, int writes) {
        // The catalogue is captured by reference, so repeated calls go on with the same object
        // instead of starting again from its seed.
        inTransaction([&catalogue, writes](Executor& e) { catalogue.writeRound(e, writes); });
    }

    bool usesIndex() {
        // The state is read from the database at each call, so a change made by another connection
        // in between is seen.
        return onDb([](Executor& e) { return BarcodeIndex::current(e).usesIndex(); });
    }

    void reopen() {
        // The close must finish first: make_unique builds the new manager before the assignment
        // destroys the old one, and both would otherwise have the file open at once.
        awaitTask(db().close());
        m_db = std::make_unique<DatabaseManager>(dbPath());
    }

    std::vector<Row> indexRows() {
        return onDb([](Executor& e) {
            // Sorting by all three columns gives a fixed order, so two snapshots can be compared
            // with ==.
            return e.query("SELECT kind, code, row_id FROM barcode_codes ORDER BY 1, 2, 3");
        });
    }

    // Runs the writer helper (another process) to its end.
    void writeFromAnotherProcess(unsigned seed, int rounds, bool clearFirst = false) {
        QProcess writer;
        QStringList args{dbPath(), QString::number(seed), QString::number(rounds)};
        if (clearFirst) {
            args << "clear";
        }
        writer.start(QStringLiteral(TAVRIN_INDEX_WRITER_HELPER), args);
        ASSERT_TRUE(writer.waitForFinished(120000));
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    // Every query answered through the index and by the literal queries; the number of hits.
    int expectAgreement(const RandomCatalogue& catalogue, const std::string& stage) {
        const QStringList queries = catalogue.queries();
        return onDb([queries, stage](Executor& e) {
            // Set to answer by index without asking current() whether it is usable, so the
            // comparison does not quietly turn into literal against literal.
            const BarcodeIndex index(BarcodeIndex::Answers::byIndex);
            int hits = 0;
            for (const QString& q : queries) {
                // Both sides are optional rows, and two empty ones count as equal. The hits are
                // therefore counted, so that callers can require enough real matches.
                const auto literal = SysItemsTable::getByBarcode(e, q);
                EXPECT_EQ(index.findItem(e, q), literal) << stage << " product query \"" << q.toStdString();
                const auto literalUnit = SysItemsAltbirimlerTable::getByBarcode(e, q);
                EXPECT_EQ(index.findAltBirim(e, q), literalUnit)
                    << stage << " unit query \"" << q.toStdString();
                // A query can score twice, once as a product and once as a unit.
                hits += int(bool(literal)) + int(bool(literalUnit));
            }
            return hits;
        });
    }
};

TEST_F(DifferentialTest, IndexAgreesWithLiteralQueriesThroughWritesAndClearing) {
    // Each seed starts on empty tables, because the loop body ends with clearAllTables.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RandomCatalogue catalogue(seed);
        writeRandomly(catalogue, 50);
        EXPECT_TRUE(usesIndex());
        EXPECT_GT(expectAgreement(catalogue, "filled"), 20);

        writeRandomly(catalogue, 30);
        expectAgreement(catalogue, "updated");

        // Drawn before the transaction and captured by value, so the lambda only has to write it.
        const Row replacement = catalogue.product();
        // The exception leaves the lambda after an upsert and a delete. The rollback must undo the
        // index entries together with the rows, or the lookups below would differ.
        EXPECT_THROW(inTransaction([replacement](Executor& e) {
                         SysItemsTable::upsertItem(e, replacement);
                         e.remove("sys_items_altbirimler", "id % 2 = 0");
                         throw std::runtime_error("rolled back");
                     }),
                     std::runtime_error);
        expectAgreement(catalogue, "rolled back");

        awaitTask(db().clearAllTables());
        // No hits at all: an entry that survived the clearing would show up as a disagreement or a
        // hit.
        EXPECT_EQ(expectAgreement(catalogue, "cleared"), 0);
        writeRandomly(catalogue, 40);
        EXPECT_TRUE(usesIndex());
        expectAgreement(catalogue, "refilled");
        awaitTask(db().clearAllTables());
    }
}

TEST_F(DifferentialTest, IndexOutlivesTheConnectionAndFollowsAnotherProcess) {
    RandomCatalogue catalogue(7);
    writeRandomly(catalogue, 50);
    reopen();
    EXPECT_TRUE(usesIndex()) << "kept in the database: no rebuild after a restart";
    EXPECT_GT(expectAgreement(catalogue, "reopened"), 20);

    // The other process writes while this connection stays open, so the lookups afterwards must
    // see its committed index entries.
    writeFromAnotherProcess(7, 5);
    expectAgreement(catalogue, "written by another process");
    writeFromAnotherProcess(8, 3, true); // a local reset and a new catalogue
    EXPECT_TRUE(usesIndex());
    // The helper filled the tables from seed 8, so the queries come from a catalogue with that
    // seed, not from the one above.
    expectAgreement(RandomCatalogue(8), "cleared and refilled by another process");
}

TEST_F(DifferentialTest, WriterKilledMidWriteLeavesNoStaleAnswer) {
    RandomCatalogue catalogue(11);
    writeRandomly(catalogue, 40);
    // Different delays after the third round move the kill to different points of a write. The
    // tables are not reset between passes, so each one starts from what the last writer committed.
    for (const int delayMs : {0, 7, 30}) {
        QProcess writer;
        // Zero rounds: the helper writes until it is killed.
        writer.start(QStringLiteral(TAVRIN_INDEX_WRITER_HELPER), {dbPath(), "11", "0"});
        QByteArray seen;
        // Output can arrive in pieces, so it is collected until the whole line is there. The wait
        // returns false if the helper exits or stays silent for a minute, which ends the loop and
        // fails the check below.
        while (!seen.contains("round 3\n") && writer.waitForReadyRead(60000)) {
            seen += writer.readAllStandardOutput();
        }
        ASSERT_TRUE(seen.contains("round 3\n")) << writer.readAllStandardError().toStdString();
        QThread::msleep(delayMs);
        writer.kill(); // SIGKILL, somewhere in a transaction
        // Wait until the process is gone, so that its locks on the database are released before
        // the lookups.
        writer.waitForFinished();
        const std::string stage = "killed after " + std::to_string(delayMs) + " ms";
        EXPECT_TRUE(usesIndex()) << stage;
        expectAgreement(catalogue, stage);
    }
}

TEST_F(DifferentialTest, WritesOfAnotherProgramKeepTheIndexWithoutAnyoneNoticing) {
    RandomCatalogue catalogue(21);
    writeRandomly(catalogue, 50);
    // A plain connection: no recursive triggers, so INSERT OR REPLACE removes rows without their delete
    // trigger and leaves their entries behind.
    const char* foreign =
        "UPDATE sys_items SET barkod3 = barkod2 || ',' || barkod; "
        "UPDATE sys_items_altbirimler SET barkod = barkod_kodu || ', x'; "
        "DELETE FROM sys_items WHERE id % 3 = 0; "
        "INSERT OR REPLACE INTO sys_items (id, vexa_id, name, firmaid, barkod3) SELECT id, vexa_id, name, "
        "firmaid, item_number || ', y' FROM sys_items WHERE id % 2 = 0";
    writeWithPlainSqlite(dbPath(), foreign);
    // The index stays in use despite the leftover entries, so a lookup must not take an entry as
    // proof that its row still carries the code.
    EXPECT_TRUE(usesIndex());
    expectAgreement(catalogue, "written by another program");

    // The same while no connection of the kiosk is open.
    awaitTask(db().close());
    // Triggers are stored in the database file and run on whichever connection writes, so these
    // changes reach the index even with the kiosk closed.
    writeWithPlainSqlite(dbPath(),
                         "UPDATE sys_items SET barkod3 = item_number || ', ' || barkod2 WHERE id % 2 = 0; "
                         "INSERT INTO sys_items_altbirimler (vexa_id, item_id, barkod) SELECT vexa_id + "
                         "1000, id, 'closed, ' || barkod FROM sys_items WHERE id % 4 = 1");
    reopen();
    EXPECT_TRUE(usesIndex());
    EXPECT_GT(expectAgreement(catalogue, "written by another program while closed"), 10);
}

TEST_F(DifferentialTest, TriggersDroppedByAnotherProgramAreMadeAgainAtTheNextOpen) {
    RandomCatalogue catalogue(31);
    writeRandomly(catalogue, 40);
    awaitTask(db().close());
    // The new row 999 is inserted after the insert trigger is gone, so its codes a, b and 1 get no
    // index entries.
    writeWithPlainSqlite(dbPath(),
                         "DROP TRIGGER barcode_codes_sys_items_insert; DROP TRIGGER "
                         "barcode_codes_sys_items_altbirimler_update; UPDATE sys_items SET barkod3 = "
                         "'dropped, ' || barkod3; INSERT INTO sys_items (vexa_id, name, firmaid, barkod3) "
                         "VALUES (999, 'x', 1, 'a, b, 1')");
    // Making the triggers again would not be enough: the entries missed meanwhile, such as those
    // of row 999, have to be built from the tables too.
    reopen();
    EXPECT_TRUE(usesIndex());
    EXPECT_GT(expectAgreement(catalogue, "rebuilt at the open"), 10);

    // Dropped while the kiosk's connection is open, so the next lookup must notice it without a
    // reopen.
    writeWithPlainSqlite(dbPath(), "DROP TABLE barcode_codes");
    EXPECT_FALSE(usesIndex()) << "a table gone while open: the literal queries answer";
    reopen();
    EXPECT_TRUE(usesIndex());
    expectAgreement(catalogue, "table made again at the open");
}

TEST_F(DifferentialTest, SuspendedIndexAnswersLiterallyAndOnePassRebuildIsIdentical) {
    RandomCatalogue catalogue(42);
    writeRandomly(catalogue, 60);
    // The entries as the triggers left them, row by row. The rebuild below must give exactly the
    // same set, or the two ways of filling the index have drifted apart.
    const std::vector<Row> keptByTriggers = indexRows();
    // Guards against comparing two empty or nearly empty lists.
    ASSERT_GT(keptByTriggers.size(), 20u);
    onDb([](Executor& e) { BarcodeIndexSchema::rebuild(e); });
    EXPECT_EQ(indexRows(), keptByTriggers);

    // A first download: the writes leave the index alone, lookups answer by the literal queries.
    awaitTask(db().suspendBarcodeIndex());
    const std::vector<Row> suspended = indexRows();
    writeRandomly(catalogue, 30);
    // A second process writes too, so the suspension has to hold for its connection as well, not
    // just for the manager that asked for it.
    writeFromAnotherProcess(43, 2);
    EXPECT_EQ(indexRows(), suspended) << "no per-row index work while suspended";
    EXPECT_FALSE(usesIndex());
    // Reduces a result to name and barcode, with "none" for no match, so that two lookups can be
    // compared as text.
    const auto nameOf = [](const std::optional<ProductLookupResult>& result) {
        return result ? result->name().toStdString() + " " + result->barkod().toStdString()
                      : std::string("none");
    };
    for (const QString& code : catalogue.queries()) {
        // A default BarcodeIndex answers by the literal queries, which gives the expected result
        // for the kiosk's own search.
        const auto literal = onDb(
            [code](Executor& e) { return BarcodeLookup::lookUp(e, BarcodeIndex(), code.trimmed(), 1, {}); });
        EXPECT_EQ(nameOf(awaitTask(db().searchByBarcode(code))), nameOf(literal)) << code.toStdString();
    }
    // Takes in the writes of both processes made during the suspension and puts the index back in
    // use.
    awaitTask(db().rebuildBarcodeIndex());
    EXPECT_TRUE(usesIndex());
    EXPECT_GT(expectAgreement(catalogue, "rebuilt after the download"), 20);
}

TEST_F(DifferentialTest, FormerIndexFileIsRemovedOnlyUnderTheLock) {
    RandomCatalogue catalogue(51);
    writeRandomly(catalogue, 5);
    awaitTask(db().close());
    const QString former = BarcodeIndexSchema::formerIndexFile(dbPath());
    const auto writeFormer = [&former] {
        // The database file itself and the write-ahead log and shared-memory files SQLite keeps
        // beside it.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile file(former + suffix);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("index");
        }
    };
    writeFormer();
    // SQLite keeps its AUTOINCREMENT counters in sqlite_sequence. This plants one for the former
    // table, which must be gone at the end as well.
    writeWithPlainSqlite(dbPath(), "INSERT INTO sqlite_sequence (name, seq) VALUES ('barcode_index', 5)");
    {
        // Held only to the end of this block: the destructor releases it, so the second reopen
        // finds the lock free.
        QLockFile held(dbPath() + ".sync.lock"); // a run of another process
        ASSERT_TRUE(held.tryLock(0));
        reopen();
        // Waiting for a query makes sure the new manager has worked with the database before the
        // files are checked.
        awaitTask(db().getTotalProductsCount());
        EXPECT_TRUE(QFile::exists(former + "-wal")) << "left while the lock is held elsewhere";
    }
    reopen();
    awaitTask(db().getTotalProductsCount());
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(QFile::exists(former + suffix)) << suffix;
    }
    EXPECT_TRUE(onDb([](Executor& e) {
        return e.query("SELECT 1 FROM sqlite_sequence WHERE name = 'barcode_index'").empty();
    }));
}

} // namespace
} // namespace tavrin
