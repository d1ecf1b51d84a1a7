// Two tavrinctl processes on the same terminal files: a second synchronization is refused while one runs,
// and a local reset stops the running one, so nothing of the old store is left behind.

#include "CatalogGenerator.h"
#include "CtlFixture.h"

#include <QFile>
#include <QProcess>
#include <fstream>

namespace tavrin::test {
namespace {

using ConcurrencyTest = CtlFixture;

TEST_F(ConcurrencyTest, ResetDuringAFullSynchronizationInAnotherProcessLeavesNothingBehind) {
    const QString catalog = home.filePath("catalog.json");
    {
        std::ofstream out(catalog.toStdString());
        CatalogGenerator().write(out, 4000);
    }
    startBackoffice(catalog);
    ASSERT_EQ(ctl({"signin", "--user", "demo", "--password", "demo1234"}).exitCode, 0);
    ASSERT_TRUE(admin("fault", R"({"path":"op-Product/listProduct","count":40,"delay_ms":300})"));

    QProcess sync;
    ASSERT_NO_FATAL_FAILURE(startUntil(sync, {"sync", "--full"}, "(Sayfa: 1)"));

    const CtlRun second = ctl({"sync"});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.err.contains("tavrinctl: Senkronizasyon zaten çalışıyor."))
        << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("locked")) << second.err.toStdString();

    const CtlRun reset = ctl({"reset", "--local"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    ASSERT_TRUE(sync.waitForFinished(60000));
    EXPECT_NE(sync.exitCode(), 0);
    EXPECT_TRUE(sync.readAllStandardError().contains("Senkronizasyon durduruldu"));

    for (const char* count : {"SELECT COUNT(*) FROM sys_items", "SELECT COUNT(*) FROM sys_items_altbirimler",
                              "SELECT COUNT(*) FROM sys_parametreler", "SELECT COUNT(*) FROM sys_sync"}) {
        EXPECT_EQ(ask(databasePath(), count), "0") << count;
    }
    EXPECT_FALSE(QFile::exists(preferencesPath())) << "no session value written back";
    const CtlRun status = ctl({"status"});
    EXPECT_TRUE(status.out.contains("signed in: no")) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains("last synchronization: -")) << status.out.toStdString();
}

} // namespace
} // namespace tavrin::test
