// The barcode index against the literal queries on random catalogues (RandomCatalogue.h): after inserts,
// updates, conflict-rule replacements, deletes, a rolled-back transaction and clearAllTables; across a
// reopen; beside another process that writes through its own index, is killed in the middle of its
// writes, or leaves the database committed without the index; after writes without the triggers; with an
// index file that cannot be used; and while a stale index is rebuilt in the background as writes go on.

#include "../DatabaseFixture.h"
#include "RandomCatalogue.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseError.h"

#include <QDir>
#include <QFile>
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
using Trust = BarcodeIndex::Trust;

// Runs SQL on a connection of its own, without the index's triggers: another program's writes.
void writeWithoutTriggers(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 15000); // the kiosk's background index work may hold the file for a moment
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class DifferentialTest : public DatabaseFixture {
protected:
    BarcodeIndex* index() { return &db().barcodeLookup().index(); }
    QString indexPath() const { return BarcodeIndex::filePathFor(dbPath()); }

    void writeRandomly(RandomCatalogue& catalogue, int writes) {
        inTransaction([&catalogue, writes](Executor& e) { catalogue.writeRound(e, writes); });
    }

    Trust trust() {
        return onDb([index = index()](Executor& e) { return index->check(e); });
    }

    void reopen() {
        awaitTask(db().close());
        m_db = std::make_unique<DatabaseManager>(dbPath());
    }

    // Runs the writer helper (another process with its own index) to its end.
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

    // Every query answered through the index, as far as it may answer, and by the literal queries; the
    // number of hits.
    int expectAgreement(const RandomCatalogue& catalogue, const std::string& stage) {
        const QStringList queries = catalogue.queries();
        return onDb([index = index(), queries, stage](Executor& e) {
            index->check(e);
            int hits = 0;
            for (const QString& q : queries) {
                const auto literal = SysItemsTable::getByBarcode(e, q);
                EXPECT_EQ(index->findItem(e, q), literal) << stage << " product query \"" << q.toStdString();
                const auto literalUnit = SysItemsAltbirimlerTable::getByBarcode(e, q);
                EXPECT_EQ(index->findAltBirim(e, q), literalUnit)
                    << stage << " unit query \"" << q.toStdString();
                hits += int(bool(literal)) + int(bool(literalUnit));
            }
            return hits;
        });
    }

    // The index is rebuilt as the kiosk would (stale lookups schedule it), then trusted and right.
    void expectRebuiltAndRight(const RandomCatalogue& catalogue, const std::string& stage) {
        awaitTask(db().searchByBarcode("any"));
        db().barcodeLookup().waitForBackgroundBuild();
        awaitTask(db().barcodeLookup().buildIndex()); // a build that a stale check started after the wait
        EXPECT_EQ(trust(), Trust::trusted) << stage;
        expectAgreement(catalogue, stage + " rebuilt");
    }
};

TEST_F(DifferentialTest, IndexAgreesWithLiteralQueriesThroughWritesAndClearing) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RandomCatalogue catalogue(seed);
        writeRandomly(catalogue, 50);
        EXPECT_EQ(trust(), Trust::trusted);
        EXPECT_GT(expectAgreement(catalogue, "filled"), 20);

        writeRandomly(catalogue, 30);
        expectAgreement(catalogue, "updated");

        const Row replacement = catalogue.product();
        EXPECT_THROW(inTransaction([replacement](Executor& e) {
                         SysItemsTable::upsertItem(e, replacement);
                         e.remove("sys_items_altbirimler", "id % 2 = 0");
                         throw std::runtime_error("rolled back");
                     }),
                     std::runtime_error);
        expectAgreement(catalogue, "rolled back");

        awaitTask(db().clearAllTables());
        EXPECT_EQ(expectAgreement(catalogue, "cleared"), 0);
        writeRandomly(catalogue, 40);
        EXPECT_EQ(trust(), Trust::trusted);
        expectAgreement(catalogue, "refilled");
        awaitTask(db().clearAllTables());
    }
}

TEST_F(DifferentialTest, IndexOutlivesTheConnectionAndFollowsAnotherProcess) {
    RandomCatalogue catalogue(7);
    writeRandomly(catalogue, 50);
    reopen();
    EXPECT_EQ(trust(), Trust::trusted) << "kept in its file: no rebuild after a restart";
    EXPECT_GT(expectAgreement(catalogue, "reopened"), 20);

    // The other process keeps the same index file: this connection never has to rebuild it.
    writeFromAnotherProcess(7, 5);
    EXPECT_EQ(trust(), Trust::trusted);
    expectAgreement(catalogue, "written by another process");
    writeFromAnotherProcess(8, 3, true); // a local reset and a new catalogue
    EXPECT_EQ(trust(), Trust::trusted);
    expectAgreement(RandomCatalogue(8), "cleared and refilled by another process");
}

TEST_F(DifferentialTest, WriterKilledMidWriteLeavesNoStaleAnswer) {
    RandomCatalogue catalogue(11);
    writeRandomly(catalogue, 40);
    for (const int delayMs : {0, 7, 30}) {
        QProcess writer;
        writer.start(QStringLiteral(TAVRIN_INDEX_WRITER_HELPER), {dbPath(), "11", "0"});
        QByteArray seen;
        while (!seen.contains("round 3\n") && writer.waitForReadyRead(60000)) {
            seen += writer.readAllStandardOutput();
        }
        ASSERT_TRUE(seen.contains("round 3\n")) << writer.readAllStandardError().toStdString();
        QThread::msleep(delayMs);
        writer.kill(); // SIGKILL, somewhere in a transaction over both files
        writer.waitForFinished();
        const std::string stage = "killed after " + std::to_string(delayMs) + " ms";
        expectAgreement(catalogue, stage);
        expectRebuiltAndRight(catalogue, stage);
    }

    // What a kill between the two files' commits leaves: the database's stamp moved on, the index's not.
    writeWithoutTriggers(dbPath(), "UPDATE sys_items SET barkod3 = 'torn, 1' WHERE id = (SELECT min(id) FROM "
                                   "sys_items); UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = "
                                   "'barcode_index'");
    EXPECT_EQ(trust(), Trust::untrusted);
    writeRandomly(catalogue, 5); // a later write must not make the stale index look current
    EXPECT_EQ(trust(), Trust::untrusted);
    expectAgreement(catalogue, "torn");
    expectRebuiltAndRight(catalogue, "torn");
}

TEST_F(DifferentialTest, WritesWithoutTheTriggersAreNoticed) {
    RandomCatalogue catalogue(21);
    writeRandomly(catalogue, 50);
    ASSERT_EQ(trust(), Trust::trusted);
    writeWithoutTriggers(dbPath(), "UPDATE sys_items SET barkod3 = barkod2 || ',' || barkod; "
                                   "UPDATE sys_items_altbirimler SET barkod = barkod_kodu || ', x'; "
                                   "DELETE FROM sys_items WHERE id % 3 = 0");
    EXPECT_EQ(trust(), Trust::untrusted);
    expectAgreement(catalogue, "written without triggers");
    expectRebuiltAndRight(catalogue, "written without triggers");

    // The same while no connection of the kiosk is open: the audit after the next open finds it.
    awaitTask(db().close());
    writeWithoutTriggers(dbPath(),
                         "UPDATE sys_items SET barkod3 = item_number || ', ' || barkod2 WHERE id % 2 = 0; "
                         "INSERT INTO sys_items_altbirimler (vexa_id, item_id, barkod) SELECT vexa_id + "
                         "1000, id, 'closed, ' || barkod FROM sys_items WHERE id % 4 = 1");
    reopen();
    trust(); // the open
    db().barcodeLookup().waitForBackgroundBuild();
    EXPECT_EQ(trust(), Trust::trusted);
    EXPECT_GT(expectAgreement(catalogue, "written without triggers while closed"), 10);

    // An audit that finds nothing leaves the index as it is.
    reopen();
    trust();
    db().barcodeLookup().waitForBackgroundBuild();
    EXPECT_EQ(trust(), Trust::trusted);
    expectAgreement(catalogue, "audited again");
}

TEST_F(DifferentialTest, UnusableIndexFileLeavesLookupsOnTheLiteralQueries) {
    RandomCatalogue catalogue(31);
    writeRandomly(catalogue, 40);
    awaitTask(db().close());

    // Cannot be created: every lookup runs the literal queries, writes go on without the triggers.
    QFile::remove(indexPath());
    ASSERT_TRUE(QDir().mkpath(indexPath()));
    reopen();
    EXPECT_EQ(trust(), Trust::unavailable);
    writeRandomly(catalogue, 20);
    awaitTask(db().clearAllTables());
    writeRandomly(catalogue, 30);
    EXPECT_GT(expectAgreement(catalogue, "without an index file"), 10);

    // Damaged: replaced by a new file, rebuilt.
    awaitTask(db().close());
    ASSERT_TRUE(QDir(indexPath()).removeRecursively());
    QFile damaged(indexPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("not a database ").repeated(500));
    damaged.close();
    reopen();
    EXPECT_NE(trust(), Trust::unavailable);
    expectRebuiltAndRight(catalogue, "damaged index file");

    // Damaged behind a readable header: the first read of its codes fails once, then the index is dropped;
    // the catalogue itself stays where it is.
    awaitTask(db().close());
    QFile pages(indexPath());
    ASSERT_TRUE(pages.open(QIODevice::ReadWrite));
    ASSERT_GT(pages.size(), 3 * 4096);
    pages.seek(2 * 4096);
    pages.write(QByteArray(int(pages.size()) - 2 * 4096, '\x5a'));
    pages.close();
    reopen();
    EXPECT_THROW(awaitTask(db().searchByBarcode(catalogue.pool().front())), DatabaseError);
    EXPECT_EQ(trust(), Trust::unavailable);
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.broken-*"}), QStringList());
    EXPECT_GT(expectAgreement(catalogue, "index dropped when found damaged"), 10);
    writeRandomly(catalogue, 10);
    reopen();
    EXPECT_NE(trust(), Trust::unavailable) << "a new index file at the next open";
    expectRebuiltAndRight(catalogue, "index file created again");
}

TEST_F(DifferentialTest, StaleIndexIsRebuiltInTheBackgroundWhileWritesGoOn) {
    RandomCatalogue catalogue(42);
    writeRandomly(catalogue, 60);
    awaitTask(db().close());
    QFile::remove(indexPath());
    m_db = std::make_unique<DatabaseManager>(dbPath());
    index()->setChunkRows(4);

    // The open finds no index and starts a build on a connection of its own, a few rows per chunk; lookups
    // and writes go on meanwhile.
    EXPECT_EQ(trust(), Trust::untrusted);
    for (int round = 0; round < 10; ++round) {
        writeRandomly(catalogue, 3);
        awaitTask(db().searchByBarcode(catalogue.pool().front()));
    }
    db().barcodeLookup().waitForBackgroundBuild();
    EXPECT_EQ(trust(), Trust::trusted);
    EXPECT_GT(expectAgreement(catalogue, "built in the background"), 20);
}

} // namespace
} // namespace tavrin
