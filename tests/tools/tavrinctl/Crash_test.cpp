#include "CatalogGenerator.h"
#include "CtlFixture.h"
#include "core/services/SyncStore.h"

#include <QProcess>
#include <fstream>

namespace tavrin::test {
namespace {

using CrashTest = CtlFixture;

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
    ASSERT_NO_FATAL_FAILURE(
        startUntil(signin, {"signin", "--user", "demo", "--password", "demo1234"}, "(Sayfa: 5)"));
    signin.kill(); // SIGKILL, in the middle of the following pages; its lock file stays behind
    signin.waitForFinished();

    EXPECT_EQ(ask(databasePath(), "PRAGMA integrity_check"), "ok");
    const int stored = ask(databasePath(), "SELECT COUNT(*) FROM sys_items").toInt();
    // Pages share commits while they come quickly; here each waits for the slow back office, and the
    // worker commits while it waits, so the pages before the last few are stored.
    EXPECT_GE(stored, 200);
    EXPECT_LT(stored, kProducts);
    EXPECT_EQ(stored % static_cast<int>(SyncStore::kProductsPerUnit), 0) << "only whole units are stored";

    // A plain run: the download was cut short, so it is done again in full.
    QProcess sync;
    sync.setProcessEnvironment(environment());
    sync.start(TAVRIN_BIN_DIR "/tavrinctl", {"sync"});
    ASSERT_TRUE(sync.waitForFinished(120000));
    EXPECT_EQ(sync.exitCode(), 0) << sync.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(sync.readAllStandardOutput()).trimmed(),
              QString("%1 ürün başarıyla indirildi.").arg(kProducts));
    EXPECT_EQ(ask(databasePath(), "SELECT COUNT(*) FROM sys_items").toInt(), kProducts);
    EXPECT_EQ(ask(databasePath(), "PRAGMA integrity_check"), "ok");
}

} // namespace
} // namespace tavrin::test
