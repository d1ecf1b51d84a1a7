#include "CatalogGenerator.h"
#include "CtlFixture.h"

#include <QProcess>
#include <fstream>
#include <sqlite3.h>

namespace tavrin::test {
namespace {

using CrashTest = CtlFixture;

// Reads one integer (or text) answer with a plain connection of our own.
QString ask(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString answer;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

TEST_F(CrashTest, KilledDuringTheFirstDownloadKeepsWholePagesAndTheNextRunCompletes) {
    constexpr int kProducts = 20000;
    const QString catalog = home.filePath("catalog.json");
    {
        std::ofstream out(catalog.toStdString());
        CatalogGenerator().write(out, kProducts);
    }
    startBackoffice(catalog);
    // Slow pages leave time to kill the download half-way.
    ASSERT_TRUE(admin("fault", R"({"path":"op-Product/listProduct","count":60,"delay_ms":100})"));

    QProcess signin;
    signin.setProcessEnvironment(environment());
    signin.start(TAVRIN_BIN_DIR "/tavrinctl", {"signin", "--user", "demo", "--password", "demo1234"});
    signin.setReadChannel(QProcess::StandardError); // waitForReadyRead follows this channel
    ASSERT_TRUE(signin.waitForStarted());
    QByteArray progress;
    while (!progress.contains("(Sayfa: 5)")) {
        ASSERT_TRUE(signin.waitForReadyRead(60000)) << progress.toStdString();
        progress += signin.readAllStandardError();
    }
    signin.kill(); // SIGKILL, in the middle of the following pages
    signin.waitForFinished();

    EXPECT_EQ(ask(databasePath(), "PRAGMA integrity_check"), "ok");
    const int stored = ask(databasePath(), "SELECT COUNT(*) FROM sys_items").toInt();
    EXPECT_GE(stored, 5 * 200);
    EXPECT_LT(stored, kProducts);
    EXPECT_EQ(stored % 200, 0) << "only whole pages are stored";

    QProcess sync;
    sync.setProcessEnvironment(environment());
    sync.start(TAVRIN_BIN_DIR "/tavrinctl", {"sync", "--full"});
    ASSERT_TRUE(sync.waitForFinished(120000));
    EXPECT_EQ(sync.exitCode(), 0) << sync.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(sync.readAllStandardOutput()).trimmed(),
              QString("%1 ürün başarıyla indirildi.").arg(kProducts));
    EXPECT_EQ(ask(databasePath(), "SELECT COUNT(*) FROM sys_items").toInt(), kProducts);
    EXPECT_EQ(ask(databasePath(), "PRAGMA integrity_check"), "ok");
}

} // namespace
} // namespace tavrin::test
