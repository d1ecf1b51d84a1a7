// A failing read, write, sync or open is not damage: the job fails with its own message, the intact file
// stays where it is, and the next job (on the same manager) works again once the fault has passed.

#include "DatabaseFixture.h"
#include "FaultyVfs.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseError.h"
#include "core/database/DatabaseFileCheck.h"
#include "core/database/tables/SysItemsTable.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;
using test::FaultyVfs;

constexpr int kProducts = 500;

Row product(qint64 vexaId) {
    return {{"vexa_id", vexaId},
            {"name", QStringLiteral("Ürün %1").arg(vexaId)},
            {"barkod", QStringLiteral("869%1").arg(vexaId)},
            {"barkod3", QStringLiteral("a%1, b%1").arg(vexaId)},
            {"firmaid", qint64(1)}};
}

TEST(DamageDecision, OnlyCorruptionAndForeignFilesCountAsDamage) {
    struct Case {
        int code;
        bool damage;
    };
    const std::vector<Case> cases{
        {SQLITE_CORRUPT, true},
        {SQLITE_CORRUPT_INDEX, true},
        {SQLITE_CORRUPT_SEQUENCE, true},
        {SQLITE_NOTADB, true},
        {SQLITE_IOERR, false},
        {SQLITE_IOERR_READ, false},
        {SQLITE_IOERR_SHORT_READ, false},
        {SQLITE_IOERR_WRITE, false},
        {SQLITE_IOERR_FSYNC, false},
        {SQLITE_IOERR_FSTAT, false},
        {SQLITE_IOERR_SHMMAP, false},
        {SQLITE_IOERR_SHMSIZE, false},
        {SQLITE_IOERR_CORRUPTFS, false},
        {SQLITE_FULL, false},
        {SQLITE_CANTOPEN, false},
        {SQLITE_CANTOPEN_NOTEMPDIR, false},
        {SQLITE_NOMEM, false},
        {SQLITE_BUSY, false},
        {SQLITE_BUSY_SNAPSHOT, false},
        {SQLITE_LOCKED, false},
        {SQLITE_READONLY, false},
        {SQLITE_PROTOCOL, false},
        {SQLITE_PERM, false},
        {SQLITE_ERROR, false},
        {0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDamageCode(c.code), c.damage) << sqlite3_errstr(c.code) << " (" << c.code << ")";
    }
}

class PassingFaults : public DatabaseFixture {
protected:
    // An intact catalogue, alone in the folder, with no connection open.
    void writeIntactCatalogue() {
        closeAll();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(m_dir.filePath(name));
        }
        m_db = std::make_unique<DatabaseManager>(dbPath());
        inTransaction([](Executor& e) {
            for (int i = 1; i <= kProducts; ++i) {
                SysItemsTable::upsertItem(e, product(i));
            }
        });
        closeAll();
    }
    // The manager's connection closed, so a new VFS sees every open.
    void closeAll() { m_db.reset(); }
    QStringList filesPutAside() const { return QDir(m_dir.path()).entryList({"*.broken-*"}, QDir::Files); }
    // The jobs a kiosk runs at start and while it scans and downloads; each one may fail, none may decide
    // that the file is damaged.
    void runJobsUnderFaults() {
        m_db = std::make_unique<DatabaseManager>(dbPath());
        const std::vector<std::function<void()>> jobs{
            [this] { awaitTask(db().getTotalProductsCount()); },
            [this] { awaitTask(db().searchByBarcode(QStringLiteral("86917"))); },
            [this] { awaitTask(db().searchByBarcode(QStringLiteral("b42"))); },
            [this] { inTransaction([](Executor& e) { SysItemsTable::upsertItem(e, product(3)); }); },
            [this] { awaitTask(db().setCommitsDurable(true)); },
            [this] { onDb([](Executor& e) { return e.query("SELECT * FROM sys_items ORDER BY name"); }); },
        };
        for (int round = 0; round < 4; ++round) {
            for (const auto& job : jobs) {
                try {
                    job();
                } catch (const DatabaseError& error) {
                    EXPECT_FALSE(QString::fromUtf8(error.what()).startsWith("Yerel veritabanı bozuk"))
                        << error.what();
                }
            }
        }
    }
    // Once the fault has passed, the same manager answers again from the intact file.
    void expectIntactAndWorking() {
        EXPECT_EQ(awaitTask(db().getTotalProductsCount()), kProducts);
        const auto found = awaitTask(db().searchByBarcode(QStringLiteral("86917")));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->name(), QStringLiteral("Ürün 17"));
        EXPECT_TRUE(filesPutAside().isEmpty()) << filesPutAside().join(", ").toStdString();
        onDb([](Executor& e) {
            EXPECT_EQ(std::get<QString>(e.query("PRAGMA integrity_check").front().at("integrity_check")),
                      "ok");
        });
    }
};

TEST_F(PassingFaults, FailingCallsEndTheJobAndLeaveTheIntactFile) {
    using Op = FaultyVfs::Op;
    struct Case {
        const char* name;
        Op op;
        int period;
        int code;
        const char* suffix;
    };
    const std::vector<Case> cases{
        {"every read of the database", Op::read, 1, SQLITE_IOERR_READ, "tavrin.db"},
        {"every third read", Op::read, 3, SQLITE_IOERR_READ, ""},
        {"every seventh read", Op::read, 7, SQLITE_IOERR_READ, ""},
        {"every read of the database comes back short", Op::read, 1, SQLITE_IOERR_SHORT_READ, "tavrin.db"},
        {"every fifth read comes back short", Op::read, 5, SQLITE_IOERR_SHORT_READ, ""},
        {"size unknown", Op::fileSize, 2, SQLITE_IOERR_FSTAT, ""},
        {"every write", Op::write, 1, SQLITE_FULL, ""},
        {"every second write", Op::write, 2, SQLITE_IOERR_WRITE, ""},
        {"sync", Op::sync, 1, SQLITE_IOERR_FSYNC, ""},
        {"log cannot be opened", Op::open, 1, SQLITE_CANTOPEN, "-wal"},
        {"database cannot be opened", Op::open, 1, SQLITE_CANTOPEN, "tavrin.db"},
        {"every second open", Op::open, 2, SQLITE_CANTOPEN, ""},
        {"shared memory", Op::shmMap, 2, SQLITE_IOERR_SHMMAP, ""},
        {"out of memory on read", Op::read, 5, SQLITE_NOMEM, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIntactCatalogue();
        {
            FaultyVfs vfs;
            vfs.failEvery(c.op, c.period, c.code, QString::fromLatin1(c.suffix));
            runJobsUnderFaults();
            EXPECT_GT(vfs.failures(), 0);
            vfs.clearRule();
            expectIntactAndWorking();
            closeAll(); // before the VFS goes away
        }
        m_db = std::make_unique<DatabaseManager>(dbPath());
        expectIntactAndWorking();
        closeAll();
    }
}

// SQLite reports some reads that fail on the way as a corrupt page; one such read, at the open or in a job,
// never puts the intact file aside.
TEST_F(PassingFaults, OneReadReportedAsCorruptIsNotDamage) {
    for (const int failingRead : {1, 2, 3, 5, 8, 13, 21}) {
        SCOPED_TRACE(failingRead);
        writeIntactCatalogue();
        {
            FaultyVfs vfs;
            int reads = 0;
            vfs.setRule([&reads, failingRead](const FaultyVfs::Call& call) {
                return call.op == FaultyVfs::Op::read && call.path.endsWith("tavrin.db") &&
                               ++reads == failingRead
                           ? SQLITE_CORRUPT
                           : SQLITE_OK;
            });
            runJobsUnderFaults();
            EXPECT_EQ(vfs.failures(), 1);
            vfs.clearRule();
            expectIntactAndWorking();
            closeAll();
        }
    }
}

} // namespace
} // namespace tavrin
