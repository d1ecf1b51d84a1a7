#include "DatabaseFixture.h"
#include "core/database/DatabaseError.h"
#include "core/database/SqliteConnection.h"
#include "core/database/tables/SysItemsTable.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;

Row product(qint64 vexaId) {
    return {{"vexa_id", vexaId}, {"name", QStringLiteral("Ürün %1").arg(vexaId)}, {"firmaid", qint64(1)}};
}

class DamagedDatabase : public DatabaseFixture {
public:
    // The damage cases below reach the fixture through a reference.
    using DatabaseFixture::db;
    using DatabaseFixture::dbPath;
    using DatabaseFixture::onDb;

    // A healthy file with `count` products, closed and checkpointed so every page is in the main file.
    void writeProducts(int count) {
        inTransaction([count](Executor& e) {
            for (int i = 1; i <= count; ++i) {
                SysItemsTable::upsertItem(e, product(i));
            }
        });
        onDb([](Executor& e) { e.query("PRAGMA wal_checkpoint(TRUNCATE)"); });
        awaitTask(db().close());
    }
    // The database files put aside; their -wal and -shm companions go with them while another connection
    // (the barcode index's builder) keeps the log open.
    QStringList brokenFiles() const {
        QStringList files = QDir(m_dir.path()).entryList({"tavrin.db.broken-*"}, QDir::Files);
        files.removeIf([](const QString& name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
        return files;
    }
    void rewrite(const std::function<void(QByteArray&)>& change) {
        QFile file(dbPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        change(bytes);
        file.resize(0);
        file.seek(0);
        file.write(bytes);
    }
};

// Each damage is met at open: the file goes aside and the terminal continues on an empty, healthy catalogue.
TEST_F(DamagedDatabase, FileThatCannotBeUsedIsMovedAsideAndReplacedByAnEmptyOne) {
    struct Case {
        const char* name;
        std::function<void(DamagedDatabase&)> damage;
    };
    const std::vector<Case> cases{
        {"random bytes",
         [](DamagedDatabase& t) {
             QFile file(t.dbPath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             QByteArray noise(64 * 1024, '\0');
             for (char& c : noise) {
                 c = char(QRandomGenerator::global()->bounded(256));
             }
             file.write(noise);
         }},
        {"cut short",
         [](DamagedDatabase& t) {
             t.writeProducts(2000);
             t.rewrite([](QByteArray& bytes) { bytes.truncate(bytes.size() / 3); });
         }},
        {"missing a table",
         [](DamagedDatabase& t) {
             t.writeProducts(3);
             t.onDb([](Executor& e) { e.execute("DROP TABLE sys_items_altbirimler"); });
             t.onDb([](Executor& e) { e.query("PRAGMA wal_checkpoint(TRUNCATE)"); });
             awaitTask(t.db().close());
         }},
        {"a column of another type",
         [](DamagedDatabase& t) {
             t.writeProducts(3);
             t.onDb([](Executor& e) {
                 e.execute("DROP TABLE sys_parametreler");
                 e.execute("CREATE TABLE sys_parametreler (id INTEGER PRIMARY KEY, kod BLOB)");
             });
             awaitTask(t.db().close());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(m_dir.filePath(name));
        }
        m_db = std::make_unique<DatabaseManager>(dbPath());
        c.damage(*this);
        m_db = std::make_unique<DatabaseManager>(dbPath());

        EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 0);
        EXPECT_EQ(brokenFiles().size(), 1);
        onDb([](Executor& e) {
            EXPECT_EQ(std::get<QString>(e.query("PRAGMA integrity_check").front().at("integrity_check")),
                      "ok");
            SysItemsTable::upsertItem(e, product(7));
        });
        EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 1);
    }
}

TEST_F(DamagedDatabase, PagesThatGoBadUnderAnOpenConnectionFailOnceInTurkishThenStartAfresh) {
    writeProducts(3000);
    // Overwrite the middle of the file (table and index pages), keeping the header and the schema page.
    rewrite([](QByteArray& bytes) {
        for (qsizetype i = bytes.size() / 4; i < bytes.size() * 3 / 4; ++i) {
            bytes[i] = char(0x5a);
        }
    });
    m_db = std::make_unique<DatabaseManager>(dbPath());
    try {
        awaitTask(db().run([](Executor& e) { return e.query("SELECT * FROM sys_items ORDER BY name"); }));
        FAIL() << "a damaged table was read without an error";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Yerel veritabanı bozuk")) << error.what();
    }
    EXPECT_EQ(brokenFiles().size(), 1);
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 0);
    awaitTask(db().clearAllTables());
}

TEST_F(DamagedDatabase, FailuresThatAreNotDamageLeaveTheFileInPlace) {
    writeProducts(2);
    m_db = std::make_unique<DatabaseManager>(dbPath());
    EXPECT_THROW(onDb([](Executor& e) { e.query("SELECT no_such_column FROM sys_items"); }), DatabaseError);
    EXPECT_TRUE(brokenFiles().isEmpty());
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 2);
}

TEST_F(DamagedDatabase, AWriterWaitsForAnotherConnectionsLockInsteadOfFailing) {
    writeProducts(1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
    // The barcode index's background connection of the closed manager may still write for a moment.
    sqlite3_busy_timeout(other, 10000);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QTimer::singleShot(300, [other] { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); });

    m_db = std::make_unique<DatabaseManager>(dbPath());
    inTransaction([](Executor& e) { SysItemsTable::upsertItem(e, product(2)); });
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 2);
    sqlite3_close(other);
}

// A table dropped by hand while the kiosk has the file open (or before it opens it): the terminal reset's
// wipe moves the file aside and succeeds on an empty one instead of failing every time.
TEST_F(DamagedDatabase, AWipeThatMeetsAMissingTableStartsAnEmptyDatabase) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "dropped under an open connection" : "dropped while closed");
        writeProducts(3);
        m_db = std::make_unique<DatabaseManager>(dbPath());
        if (open) {
            ASSERT_EQ(awaitTask(db().getTotalProductsCount()), 3);
        } else {
            awaitTask(db().close());
        }
        sqlite3* byHand = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &byHand), SQLITE_OK);
        sqlite3_busy_timeout(byHand, 10000);
        ASSERT_EQ(sqlite3_exec(byHand, "DROP TABLE sys_items_altbirimler", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(byHand);

        awaitTask(db().clearAllTables());
        EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 0);
        EXPECT_EQ(
            onDb([](Executor& e) {
                return e.query("SELECT name FROM sqlite_master WHERE name = 'sys_items_altbirimler'").size();
            }),
            1u);
        EXPECT_EQ(brokenFiles().size(), 1);
        inTransaction([](Executor& e) { SysItemsTable::upsertItem(e, product(7)); });
        EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 1);

        awaitTask(db().close());
        m_db.reset();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(m_dir.filePath(name));
        }
        m_db = std::make_unique<DatabaseManager>(dbPath());
    }
}

} // namespace
// Two managers of one file, as two processes: files are moved aside only while the lock beside the database
// is held, and the other one, whose file was replaced, opens the new one instead of going on with the old.
TEST_F(DamagedDatabase, FilesMoveAsideOnlyUnderTheLockAndTheOtherConnectionFollows) {
    writeProducts(3);
    m_db = std::make_unique<DatabaseManager>(dbPath());
    DatabaseManager other(dbPath());
    ASSERT_EQ(awaitTask(db().getTotalProductsCount()), 3);
    ASSERT_EQ(awaitTask(other.getTotalProductsCount()), 3);
    sqlite3* byHand = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &byHand), SQLITE_OK);
    sqlite3_busy_timeout(byHand, 10000);
    ASSERT_EQ(sqlite3_exec(byHand, "DROP TABLE sys_items_altbirimler", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(byHand);

    {
        QLockFile held(dbPath() + ".sync.lock"); // a run of another process
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_THROW(awaitTask(db().clearAllTables()), DatabaseError);
        EXPECT_TRUE(brokenFiles().isEmpty()) << "nothing moved while another process holds the lock";
    }
    awaitTask(db().clearAllTables());
    EXPECT_EQ(brokenFiles().size(), 1);
    inTransaction([](Executor& e) { SysItemsTable::upsertItem(e, product(7)); });
    EXPECT_EQ(awaitTask(other.getTotalProductsCount()), 1) << "the other connection reads the new file";
    EXPECT_EQ(awaitTask(db().getTotalProductsCount()), 1);
}

TEST_F(DamagedDatabase, LookupsFollowTheFileThatReplacedTheOneMovedAside) {
    inTransaction([](Executor& e) {
        SysItemsTable::upsertItem(
            e, {{"vexa_id", qint64(1)}, {"name", "Çay"}, {"firmaid", qint64(1)}, {"barkod", "111"}});
    });
    DatabaseManager other(dbPath()); // as another process would
    ASSERT_TRUE(awaitTask(db().searchByBarcode("111")).has_value());
    ASSERT_TRUE(awaitTask(other.searchByBarcode("111")).has_value());
    sqlite3* byHand = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &byHand), SQLITE_OK);
    sqlite3_busy_timeout(byHand, 10000);
    ASSERT_EQ(sqlite3_exec(byHand, "DROP TABLE sys_items_altbirimler", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(byHand);

    awaitTask(db().clearAllTables()); // meets the lost table: the file goes aside, an empty one replaces it
    ASSERT_EQ(brokenFiles().size(), 1);
    EXPECT_FALSE(awaitTask(db().searchByBarcode("111")).has_value()) << "read the file put aside";
    EXPECT_FALSE(awaitTask(other.searchByBarcode("111")).has_value()) << "read the file put aside";
    inTransaction([](Executor& e) {
        SysItemsTable::upsertItem(
            e, {{"vexa_id", qint64(2)}, {"name", "Su"}, {"firmaid", qint64(1)}, {"barkod", "222"}});
    });
    EXPECT_TRUE(awaitTask(db().searchByBarcode("222")).has_value());
    EXPECT_TRUE(awaitTask(other.searchByBarcode("222")).has_value());
}

} // namespace tavrin
