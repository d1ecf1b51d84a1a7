// The kiosk screen in a real X window (Xvfb), a signed-in terminal with the sample catalogue, and a
// keyboard-wedge scanner played by xdotool: characters 20 ms apart, then Enter. Every scan must yield exactly
// one search for exactly its barcode, and the card must show that product's price, also while manual
// synchronizations run. The screen runs in a helper process on the process-wide services, as the screen gate
// shows it once the terminal is signed in; it prints one console line per search result.

#include "AwaitTask.h"
#include "BackofficeServer.h"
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
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {
namespace {

constexpr int kScans = 200;
constexpr int kSyncEvery = 40;

bool hasTool(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

class RealWindowTest : public ::testing::Test {
protected:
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
    QString databasePath() const { return home.filePath("Documents/Tavrin/database/tavrin.db"); }

    // A signed-in terminal with the whole catalogue downloaded, as the first setup leaves it; and the price
    // each sample barcode must show.
    void prepareTerminal() {
        CacheManager cache(dataDir());
        awaitTask(cache.init());
        const QString url = server.baseUrl().toString();
        BaseService base(DeploymentConfig{url, url, QStringLiteral("0"), {}}, cache);
        AuthService auth(base, cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        ASSERT_TRUE(awaitTask(auth.login("demo", "demo1234")).isSuccess());
        awaitTask(cache.saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy")));
        QDir().mkpath(QFileInfo(databasePath()).absolutePath());
        DatabaseManager db(databasePath(), cache);
        SyncService sync(base, cache, db, Scheduler::instance(), home.filePath("setup.lock"));
        ASSERT_TRUE(awaitTask(sync.syncAll(true)).success);
        const auto rows = awaitTask(db.run([](Executor& e) {
            return e.query(
                "SELECT barkod FROM sys_items WHERE barkod IS NOT NULL AND barkod <> '' ORDER BY id");
        }));
        for (const auto& row : rows) {
            const QString code = dbValueToText(row.at("barkod"));
            const auto found = awaitTask(db.searchByBarcode(code));
            ASSERT_TRUE(found) << code.toStdString();
            expected.emplace_back(code, found->barkod() + " " + found->formattedPrice());
        }
        ASSERT_GE(expected.size(), 5u);
        expected.emplace_back(QStringLiteral("8690000999999"), QString()); // not in the catalogue
        ASSERT_TRUE(awaitTask(cache.flush()));
    }

    void startDisplay() {
        for (int number = 90 + int(QCoreApplication::applicationPid() % 50); number < 200; ++number) {
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
                !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
                displayName = QStringLiteral(":%1").arg(number);
                break;
            }
        }
        display.start("Xvfb", {displayName, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        ASSERT_TRUE(display.waitForStarted());
        const QString socket = "/tmp/.X11-unix/X" + displayName.mid(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000));
    }

    void startKiosk() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", displayName);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.insert("XDG_DOCUMENTS_DIR", home.filePath("Documents"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("TAVRIN_API_URL", server.baseUrl().toString());
        env.insert("TAVRIN_STORAGE_URL", server.baseUrl().toString());
        kiosk.setProcessEnvironment(env);
        kiosk.setProcessChannelMode(QProcess::MergedChannels);
        kiosk.start(TAVRIN_KIOSK_WINDOW_HELPER, QStringList());
        ASSERT_TRUE(kiosk.waitForStarted());
        ASSERT_TRUE(waitForLines("[KioskWindowHelper] ready", 1, 30000)) << output.toStdString();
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

    static void stop(QProcess& process) {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }

    QTemporaryDir home;
    BackofficeServer server;
    std::vector<std::pair<QString, QString>> expected; // barcode, "barkod price" shown (empty: not found)
    QString displayName;
    QProcess display;
    QProcess kiosk;
    QString output;
};

TEST_F(RealWindowTest, EveryScanIsSearchedOnceForExactlyItsBarcodeAlsoDuringSynchronizations) {
    startKiosk();
    const QString window =
        xdotool({"search", "--sync", "--onlyvisible", "--name", "Tavrin kiosk window test"})
            .section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << output.toStdString();
    xdotool({"windowfocus", "--sync", window});

    int syncs = 0;
    for (int i = 0; i < kScans; ++i) {
        const auto& [code, shown] = expected[size_t(i) % expected.size()];
        if (i % kSyncEvery == kSyncEvery / 4) {
            kiosk.write("sync\n"); // the scans that follow run while it does
            ++syncs;
        }
        xdotool({"type", "--delay", "20", code});
        xdotool({"key", "Return"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return results().size() >= i + 1; }, 10000))
            << "scan " << i << " (" << code.toStdString() << ") gave no result\n"
            << output.toStdString();
        const QString result = results().at(i);
        const QString want = shown.isEmpty() ? "Bulunamadı: " + code : "Gösterilen: " + code + " -> " + shown;
        ASSERT_EQ(result.toStdString(), want.toStdString()) << "scan " << i;
    }
    EXPECT_TRUE(waitForLines("[KioskWindowHelper] sync finished", syncs, 60000)) << output.toStdString();
    EXPECT_EQ(linesWith("[KioskWindowHelper] sync started").size(), syncs);
    for (const QString& line : linesWith("[KioskWindowHelper] sync finished")) {
        // A run that was refused or failed says so in its message.
        for (const char* failure :
             {"hata", "durduruldu", "başlatılamadı", "bulunamadı", "zaten", "Geçersiz"}) {
            EXPECT_FALSE(line.contains(QString::fromUtf8(failure), Qt::CaseInsensitive))
                << line.toStdString();
        }
    }
    QTest::qWait(300);
    EXPECT_EQ(results().size(), kScans) << "no search came twice";
    kiosk.write("quit\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return kiosk.state() == QProcess::NotRunning; }, 10000));
}

} // namespace
} // namespace tavrin::test
