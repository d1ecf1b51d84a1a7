// A process killed with SIGKILL in the middle of a large write transaction leaves the rows committed
// before it intact and a database that passes SQLite's integrity check.

#include "DatabaseFixture.h"
#include "core/database/tables/SysItemsTable.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;

constexpr qint64 kCommitted = 1000;

// Starts the helper on `file` and kills it `delayMs` after its huge transaction is under way.
void killDuringTransaction(const QString& file, int delayMs) {
    QProcess child;
    child.start(QStringLiteral(TAVRIN_STORE_CRASH_HELPER), {"db", file, QString::number(kCommitted)});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray seen;
    while (!seen.contains("writing\n") && child.waitForReadyRead(60000)) {
        seen += child.readAllStandardOutput();
    }
    ASSERT_TRUE(seen.contains("committed\nwriting\n"))
        << seen.toStdString() << child.readAllStandardError().toStdString();
    QThread::msleep(delayMs);
    child.kill(); // SIGKILL: no rollback, no checkpoint, no close
    ASSERT_TRUE(child.waitForFinished());
}

class DatabaseCrashTest : public DatabaseFixture {};

TEST_F(DatabaseCrashTest, KilledMidTransactionKeepsCommittedRowsAndIntegrity) {
    for (const int delayMs : {20, 400}) {
        QFile::remove(dbPath());
        QFile::remove(dbPath() + "-wal");
        QFile::remove(dbPath() + "-shm");
        killDuringTransaction(dbPath(), delayMs);

        DatabaseManager reopened(dbPath());
        auto check = reopened.run([](Executor& e) {
            EXPECT_EQ(e.query("PRAGMA integrity_check").front().begin()->second, DbValue(QString("ok")));
            EXPECT_EQ(SysItemsTable::getCount(e), kCommitted);
            const auto last = SysItemsTable::getItemByVexaId(e, kCommitted);
            ASSERT_TRUE(last);
            EXPECT_EQ(last->at("barkod"), DbValue(QString::number(8690000000000 + kCommitted)));
            EXPECT_FALSE(SysItemsTable::getItemByVexaId(e, kCommitted + 1));
        });
        awaitTask(std::move(check));
    }
}

} // namespace
} // namespace tavrin
