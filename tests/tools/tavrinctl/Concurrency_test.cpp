// Two tavrinctl processes on the same terminal files: a second synchronization is refused while one runs,
// and a local reset stops the running one, so nothing of the old store is left behind.

#include "CatalogGenerator.h"
#include "CtlFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <fstream>
#include <signal.h>

namespace tavrin::test {
namespace {

using ConcurrencyTest = CtlFixture;

TEST_F(ConcurrencyTest, ResetDuringAFullSynchronizationInAnotherProcessLeavesNothingBehind) {
    const QString catalog = home.filePath("catalog.json");
    {
        // The inner scope closes the stream, so the catalogue is completely on disk before the
        // back office opens it.
        std::ofstream out(catalog.toStdString());
        CatalogGenerator().write(out, 4000);
    }
    startBackoffice(catalog);
    ASSERT_EQ(ctl({"signin", "--user", "demo", "--password", "demo1234"}).exitCode, 0);
    // Set after the sign-in, so that the sign-in is not slowed. Forty calls at 300 ms add up to 12
    // seconds, which leaves room for the second sync and the reset while the download runs.
    ASSERT_TRUE(admin("fault", R"({"path":"op-Product/listProduct","count":40,"delay_ms":300})"));

    QProcess sync;
    // An ASSERT inside a helper only leaves the helper; the wrapper makes its failure end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(startUntil(sync, {"sync", "--full"}, "(Sayfa: 1)"));

    const CtlRun second = ctl({"sync"});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.err.contains("tavrinctl: Senkronizasyon zaten çalışıyor."))
        << second.err.toStdString();
    // The refusal has to be the program's own message, not SQLite's complaint about a locked
    // database.
    EXPECT_FALSE(second.err.contains("locked")) << second.err.toStdString();

    const CtlRun reset = ctl({"reset", "--local"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    // The counts below mean something only once this process has ended; until then it could still
    // write rows after the reset.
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

TEST_F(ConcurrencyTest, CtrlCStopsASynchronizationThatWaitsForAHungBackOfficeAndWritesNothing) {
    startBackoffice();
    ASSERT_EQ(ctl({"signin", "--user", "demo", "--password", "demo1234"}).exitCode, 0);
    // Gives the synchronization a real change to fetch. Without it, equal figures before and after
    // would prove nothing.
    ASSERT_TRUE(admin("products/upsert", R"({"product": {"id": 5, "sales_price": "99,99"}})"));
    const char* const figures[] = {"SELECT COUNT(*) FROM sys_sync",
                                   "SELECT sales_price FROM sys_items WHERE vexa_id = 5",
                                   "SELECT COUNT(*) FROM sys_items"};
    QStringList before;
    for (const char* sql : figures) {
        before << ask(databasePath(), sql);
    }
    QFile preferences(preferencesPath());
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const QByteArray storedBefore = preferences.readAll();
    preferences.close();
    constexpr int kHangMs = 30000;
    // Empties the request record, so a listSynchronization entry found later cannot stem from the
    // sign-in.
    ASSERT_TRUE(admin("requests", R"({"clear": true})"));
    ASSERT_TRUE(admin("fault", QByteArray(R"({"path": "op-Sync/listSynchronization", "delay_ms": )") +
                                   QByteArray::number(kHangMs) + "}"));
    // The moment the back office answers, on the test's clock: started before the request, same delay.
    QElapsedTimer sinceFault;
    sinceFault.start();

    QProcess sync;
    ASSERT_NO_FATAL_FAILURE(startUntil(sync, {"sync"}, "Değişiklikler kontrol ediliyor"));
    // The progress text alone does not prove that the request has arrived. Polling the back
    // office's record makes sure the signal hits while the call is pending.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return adminAnswer("requests", "{}").value_or("").contains("op-Sync/listSynchronization"); },
        10000));
    ASSERT_EQ(::kill(static_cast<pid_t>(sync.processId()), SIGINT), 0);
    // The limit is 60 seconds, twice the hang, so a process that does wait for the answer still
    // ends here and fails on the elapsed time below.
    ASSERT_TRUE(sync.waitForFinished(2 * kHangMs));
    EXPECT_LT(sinceFault.elapsed(), kHangMs) << "it waited for the hung call";
    EXPECT_EQ(sync.exitStatus(), QProcess::NormalExit) << "stopped, not killed";
    // The shell convention for an interrupted program: 128 plus SIGINT's number 2.
    EXPECT_EQ(sync.exitCode(), 130);
    EXPECT_TRUE(sync.readAllStandardError().contains("Senkronizasyon durduruldu"));

    QStringList after;
    for (const char* sql : figures) {
        after << ask(databasePath(), sql);
    }
    EXPECT_EQ(after, before);
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    EXPECT_EQ(preferences.readAll(), storedBefore) << "no preference written";
    EXPECT_EQ(ctl({"sync"}).exitCode, 0) << "the lock came free";
}

} // namespace
} // namespace tavrin::test
