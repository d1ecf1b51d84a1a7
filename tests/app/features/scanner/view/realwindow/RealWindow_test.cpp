// The kiosk screen in a real X window (Xvfb), a signed-in terminal with the sample catalogue served by the
// development back office (pictures included), and a keyboard-wedge scanner played by xdotool: characters 20
// ms apart, then Enter. Every scan must yield exactly one search for exactly its barcode and the card the
// product's price. Two cases: the tavrin executable itself, whose screen gate shows the kiosk screen; and a
// helper process showing the same screen on the same process-wide services, which also takes "sync" on its
// standard input, so manual synchronizations run during the scans (the executable syncs by itself only every
// 120 s). Both print one console line per search result.

#include "AwaitTask.h"
#include "BackofficeServer.h"
#include "BackofficeState.h"
#include "WidgetPng.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {
namespace {

constexpr int kScans = 200;
constexpr int kSyncEvery = 40;
constexpr size_t kScansDuringSync = 8; // scans between a price change and the scan that must show it

bool hasTool(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

class RealWindowTest : public ::testing::Test {
protected:
    struct Expected {
        QString code;
        QString shown; // "barkod price" on the card; empty: not found
        int productId = 0;
    };

    void SetUp() override {
        if (!hasTool("Xvfb") || !hasTool("xdotool")) {
            GTEST_SKIP() << "Xvfb or xdotool missing";
        }
        server.loadCatalog(BackofficeServer::defaultCatalogPath(),
                           QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR "/storage"));
        ASSERT_NE(server.listenOnLoopback(0), 0);
        prepareTerminal();
        startDisplay();
    }
    void TearDown() override {
        stop(kiosk);
        stop(display);
    }

    QString dataDir() const { return home.filePath(".local/share/Tavrin"); }
    QString keyDir() const { return home.filePath(".local/state/Tavrin"); } // as the kiosk keeps it
    QString databasePath() const { return home.filePath("Documents/Tavrin/database/tavrin.db"); }

    // A signed-in terminal with the whole catalogue downloaded, as the first setup leaves it; and the price
    // each sample barcode must show.
    void prepareTerminal() {
        CacheManager cache(dataDir(), keyDir());
        awaitTask(cache.init());
        const QString url = server.baseUrl().toString();
        BaseService base(DeploymentConfig{url, url, QStringLiteral("0"), {}}, cache);
        AuthService auth(base, cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
        sessionToken = cache.getToken().value_or(QString());
        awaitTask(cache.saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
        QDir().mkpath(QFileInfo(databasePath()).absolutePath());
        DatabaseManager db(databasePath(), cache);
        SyncService sync(base, cache, db, Scheduler::instance(), home.filePath("setup.lock"));
        ASSERT_TRUE(awaitTask(sync.syncAll(true)).success);
        const auto rows = awaitTask(db.run([](Executor& e) {
            return e.query("SELECT vexa_id, barkod FROM sys_items WHERE barkod IS NOT NULL AND barkod <> '' "
                           "ORDER BY id");
        }));
        for (const auto& row : rows) {
            const QString code = dbValueToText(row.at("barkod"));
            const auto found = awaitTask(db.searchByBarcode(code));
            ASSERT_TRUE(found) << code.toStdString();
            expected.push_back({code, found->barkod() + " " + found->formattedPrice(),
                                dbValueToText(row.at("vexa_id")).toInt()});
        }
        ASSERT_GE(expected.size(), 5u);
        expected.push_back({QStringLiteral("8690000999999"), QString(), 0}); // not in the catalogue
        ASSERT_TRUE(awaitTask(cache.flush()));
    }

    void startDisplay() {
        // Xvfb picks a free display itself and writes its number once it accepts clients, so tests running at
        // the same time never race for one.
        display.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        ASSERT_TRUE(display.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return display.canReadLine(); }, 10000));
        displayName = ":" + QString::fromLatin1(display.readLine()).trimmed();
    }

    QProcessEnvironment kioskEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", displayName);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.insert("XDG_STATE_HOME", home.filePath(".local/state"));
        env.insert("XDG_DOCUMENTS_DIR", home.filePath("Documents"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("TAVRIN_API_URL", server.baseUrl().toString());
        env.insert("TAVRIN_STORAGE_URL", server.baseUrl().toString());
        return env;
    }

    void startKiosk(const QString& program = QStringLiteral(TAVRIN_KIOSK_WINDOW_HELPER),
                    const QString& readyLine = QStringLiteral("[KioskWindowHelper] ready")) {
        kiosk.setProcessEnvironment(kioskEnvironment());
        kiosk.setProcessChannelMode(QProcess::MergedChannels);
        kiosk.start(program, QStringList());
        ASSERT_TRUE(kiosk.waitForStarted());
        if (!readyLine.isEmpty()) {
            ASSERT_TRUE(waitForLines(readyLine, 1, 30000)) << output.toStdString();
        }
    }

    // Runs xdotool on the test display; the event loop keeps running meanwhile (the back office is here).
    QString xdotool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", displayName);
        tool.setProcessEnvironment(env);
        tool.start("xdotool", arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000));
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    QStringList linesWith(const QString& marker) {
        output += QString::fromUtf8(kiosk.readAll());
        QStringList out;
        for (const QString& line : output.split('\n')) {
            if (line.contains(marker)) {
                out << line;
            }
        }
        return out;
    }
    bool waitForLines(const QString& marker, int count, int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return linesWith(marker).size() >= count; }, timeoutMs);
    }
    QStringList results() {
        QStringList out;
        for (const QString& line : linesWith("[ScannerView] ")) {
            if (line.contains("Gösterilen: ") || line.contains("Bulunamadı: ")) {
                out << line.mid(line.indexOf("[ScannerView] ") + 14);
            }
        }
        return out;
    }

    // Types the barcode as the scanner does and checks that it gave the i-th result line, for its barcode
    // alone.
    void scanAndCheck(int i, const Expected& want) {
        xdotool({"type", "--delay", "20", want.code});
        xdotool({"key", "Return"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return results().size() >= i + 1; }, 10000))
            << "scan " << i << " (" << want.code.toStdString() << ") gave no result\n"
            << output.toStdString();
        const QString line = want.shown.isEmpty() ? "Bulunamadı: " + want.code
                                                  : "Gösterilen: " + want.code + " -> " + want.shown;
        ASSERT_EQ(results().at(i).toStdString(), line.toStdString()) << "scan " << i;
    }
    void focusWindow(const QString& name) {
        const QString window =
            xdotool({"search", "--sync", "--onlyvisible", "--name", name}).section('\n', 0, 0);
        ASSERT_FALSE(window.isEmpty()) << output.toStdString();
        xdotool({"windowfocus", "--sync", window});
    }

    // Every price tier of the product becomes `lira` on the back office, with a change-log entry for it.
    void changePrice(Expected& product, int lira) {
        const std::string price = std::to_string(lira) + ",00";
        server.state().products.upsert({{"id", product.productId},
                                        {"sales_price", price},
                                        {"sales_price2", price},
                                        {"sales_price3", price},
                                        {"sales_price4", price},
                                        {"sales_price5", price}},
                                       1);
        server.state().changes.append(1, std::to_string(product.productId), "Stok", "Kart", "update");
        const QString symbol = product.shown.section(' ', 2); // "<barkod> <amount> <symbol>"
        product.shown = product.shown.section(' ', 0, 0) + QStringLiteral(" %1.00 ").arg(lira) + symbol;
    }

    static void stop(QProcess& process) {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }

    // The real executable, with the UI program beside it, showing its screen gate.
    void startExecutable() {
        QDir().mkpath(home.filePath("app/data"));
        ASSERT_TRUE(QFile::copy(TAVRIN_BIN_DIR "/tavrin", home.filePath("app/tavrin")));
        ASSERT_TRUE(QFile::copy(TAVRIN_BIN_DIR "/data/app.so", home.filePath("app/data/app.so")));
        startKiosk(home.filePath("app/tavrin"), QString());
    }

    // Writes the X screen as a PNG under the screenshot folder (skipped without xwd).
    void screenshot(const QString& name) {
        if (!hasTool("xwd") || !hasTool("python3")) {
            return;
        }
        const QString dump = home.filePath(name + ".xwd");
        QProcess xwd;
        xwd.start("xwd", {"-root", "-silent", "-display", displayName, "-out", dump});
        ASSERT_TRUE(QTest::qWaitFor([&] { return xwd.state() == QProcess::NotRunning; }, 20000));
        QDir().mkpath(screenshotDir());
        QProcess convert;
        convert.start("python3",
                      {TAVRIN_SOURCE_DIR "/scripts/xwd2png.py", dump, screenshotDir() + "/" + name});
        ASSERT_TRUE(QTest::qWaitFor([&] { return convert.state() == QProcess::NotRunning; }, 20000));
    }

    QTemporaryDir home;
    BackofficeServer server;
    QString sessionToken;
    std::vector<Expected> expected;
    QString displayName;
    QProcess display;
    QProcess kiosk;
    QString output;
};

TEST_F(RealWindowTest, EveryScanIsSearchedOnceForExactlyItsBarcodeAlsoDuringSynchronizations) {
    startKiosk();
    ASSERT_NO_FATAL_FAILURE(focusWindow("Tavrin kiosk window test"));

    // Every kSyncEvery scans the back office changes the price of one product and a manual synchronization
    // starts; the scans that follow run while it does, and from the sync's end on the card shows the new
    // price.
    int syncs = 0;
    size_t changed = SIZE_MAX; // the product whose new price is due once the sync has finished
    for (int i = 0; i < kScans; ++i) {
        const size_t index = size_t(i) % expected.size();
        const size_t later = (index + kScansDuringSync) % expected.size();
        if (i % kSyncEvery == kSyncEvery / 4 && expected[later].productId != 0) {
            changed = later;
            changePrice(expected[later], 100 + i);
            kiosk.write("sync\n");
            ++syncs;
        }
        if (changed == index) {
            ASSERT_TRUE(waitForLines("[KioskWindowHelper] sync finished", syncs, 60000))
                << output.toStdString();
            changed = SIZE_MAX;
        }
        ASSERT_NO_FATAL_FAILURE(scanAndCheck(i, expected[index]));
    }
    EXPECT_TRUE(waitForLines("[KioskWindowHelper] sync finished", syncs, 60000)) << output.toStdString();
    EXPECT_EQ(linesWith("[KioskWindowHelper] sync started").size(), syncs);
    QTest::qWait(300);
    EXPECT_EQ(results().size(), kScans) << "no search came twice";
    kiosk.write("quit\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return kiosk.state() == QProcess::NotRunning; }, 10000));
}

} // namespace
} // namespace tavrin::test

namespace tavrin::test {
namespace {

// The real executable: the screen gate finds the signed-in terminal and shows the kiosk screen at once.
TEST_F(RealWindowTest, TheExecutableShowsTheKioskScreenOfASignedInTerminalAndSearchesEachScanOnce) {
    startExecutable();
    ASSERT_NO_FATAL_FAILURE(focusWindow("Vexa Daror Oro Kiosk"));
    for (int i = 0; i < 50; ++i) {
        ASSERT_NO_FATAL_FAILURE(scanAndCheck(i, expected[size_t(i) % expected.size()]));
    }
    QTest::qWait(300);
    EXPECT_EQ(results().size(), 50);
}

} // namespace
} // namespace tavrin::test

namespace tavrin::test {
namespace {

// The operator resets the terminal with tavrinctl beside the open window: the window follows the preferences
// on disk to the sign-in screen and never writes the old session back.
TEST_F(RealWindowTest, AResetByTheCommandLineBesideTheOpenWindowShowsTheSignInScreen) {
    startExecutable();
    ASSERT_TRUE(waitForLines("[AuthGate] Ekran: kiosk", 1, 30000)) << output.toStdString();
    QProcess ctl;
    ctl.setProcessEnvironment(kioskEnvironment());
    ctl.setProcessChannelMode(QProcess::MergedChannels);
    ctl.start(TAVRIN_BIN_DIR "/tavrinctl", {"reset"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctl.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(ctl.exitCode(), 0) << ctl.readAll().toStdString();

    EXPECT_TRUE(waitForLines("[AuthGate] Ekran: giriş", 1, 10000)) << output.toStdString();
    QTest::qWait(500);
    stop(kiosk);
    CacheManager after(dataDir(), keyDir());
    awaitTask(after.init());
    EXPECT_FALSE(after.getToken());
    EXPECT_FALSE(after.getFirmaId());
}

// The back office forgot the session (restarted) while the window runs: the next periodic run is refused,
// and the window shows the sign-in screen with the back office's reason; the catalogue stays.
TEST_F(RealWindowTest, ASessionTheBackOfficeRefusesShowsTheSignInScreenWithTheReasonWithinOnePeriodicRun) {
    startExecutable();
    ASSERT_TRUE(waitForLines("[AuthGate] Ekran: kiosk", 1, 30000)) << output.toStdString();
    server.state().accounts.closeSession(sessionToken);

    const auto withinOneRun = std::chrono::milliseconds(
        std::chrono::seconds(DeploymentConfig::kDefaultSyncIntervalSeconds) + std::chrono::seconds(30));
    ASSERT_TRUE(waitForLines("[AuthGate] Ekran: giriş", 1, int(withinOneRun.count())))
        << output.toStdString();
    EXPECT_EQ(linesWith("[AuthCubit] Oturum sona erdi: Oturum sunucu tarafından reddedildi: Oturum geçersiz "
                        "veya süresi dolmuş. Lütfen tekrar giriş yapın.")
                  .size(),
              1)
        << output.toStdString();
    QTest::qWait(1000); // drawn
    ASSERT_NO_FATAL_FAILURE(screenshot(QStringLiteral("login_session_refused_window.png")));
    stop(kiosk);

    CacheManager after(dataDir(), keyDir());
    awaitTask(after.init());
    EXPECT_FALSE(after.isLoggedIn());
    EXPECT_EQ(after.getSavedUsername(), QStringLiteral("demo"));
    DatabaseManager db(databasePath(), after);
    EXPECT_EQ(awaitTask(db.getTotalProductsCount()), 320);
}

} // namespace
} // namespace tavrin::test
