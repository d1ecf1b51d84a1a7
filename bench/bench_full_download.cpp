// First full download of a 100,000-product catalogue from a loopback back office running as a child process:
// wall time, products per second, peak RSS of this process, and the longest stall of the UI thread's event
// loop (a 10 ms timer measuring how late it fires). Prints the figures; targets: <= 10 s, <= 150 MB, <= 50
// ms.
//
//   bench_full_download [products]   (default 100000; needs tavrin-backoffice and tavrin-catalog-gen in
//   ../bin)

#include "AwaitTask.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"
#include "core/state/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Records the worst lateness of a 10 ms timer while it runs.
class StallMeter {
public:
    StallMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 late = m_clock.restart() - kTickMs;
            m_worstMs = std::max(m_worstMs, late);
        });
    }
    void start() {
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 worstMs() const { return m_worstMs; }

private:
    static constexpr int kTickMs = 10;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worstMs = 0;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool generateCatalogue(const QString& tools, const QString& file, int products) {
    QProcess gen;
    gen.start(tools + "/tavrin-catalog-gen", {"--count", QString::number(products), "--out", file});
    return gen.waitForFinished(600000) && gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int products = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString tools = QCoreApplication::applicationDirPath() + "/../bin";
    QTemporaryDir home;
    const QString catalog = home.filePath("catalog.json");
    if (!generateCatalogue(tools, catalog, products)) {
        std::fprintf(stderr,
                     "bench_full_download: cannot generate the catalogue with %s/tavrin-catalog-gen\n",
                     qPrintable(tools));
        return 1;
    }

    QProcess backoffice;
    backoffice.start(tools + "/tavrin-backoffice", {"--catalog", catalog});
    if (!backoffice.waitForStarted() || !backoffice.waitForReadyRead(120000)) {
        std::fprintf(stderr, "bench_full_download: the back office did not start\n");
        return 1;
    }
    const QString url = QString::fromUtf8(backoffice.readLine()).trimmed();

    int exitCode = 0;
    {
        using tavrin::test::awaitTask;
        tavrin::CacheManager cache(home.filePath("prefs"));
        awaitTask(cache.init());
        tavrin::BaseService base(tavrin::DeploymentConfig{url, url, "0", {}}, cache);
        tavrin::AuthService auth(base, cache, [] { return tavrin::DeviceInfo{"bench", "bench"}; });
        awaitTask(auth.login("demo", "demo1234"));
        awaitTask(cache.saveFirmaAndSube(1, QStringLiteral("Bench"), 1, QStringLiteral("Bench")));
        tavrin::DatabaseManager db(home.filePath("tavrin.db"));
        awaitTask(db.initFfiIfNeeded());
        tavrin::SyncService sync(base, cache, db, tavrin::Scheduler::instance());
        const long rssBeforeKb = peakRssKb();

        const double cpuBefore = cpuSeconds();
        StallMeter stalls;
        QElapsedTimer wall;
        stalls.start();
        wall.start();
        const tavrin::SyncResult result = awaitTask(sync.syncAll(true), 600000);
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        stalls.stop();
        const double cpu = cpuSeconds() - cpuBefore;

        std::printf("result: %s\n", qPrintable(result.message));
        std::printf("products: %d\n", products);
        std::printf("wall time: %.2f s (target <= 10 s)\n", seconds);
        std::printf("products per second: %.0f\n", products / seconds);
        std::printf("CPU time of this process (UI thread and database worker): %.2f s\n", cpu);
        std::printf("peak RSS: %.1f MB (before the download %.1f MB; target <= 150 MB)\n",
                    peakRssKb() / 1024.0, rssBeforeKb / 1024.0);
        std::printf("longest UI event-loop stall: %lld ms (target <= 50 ms)\n",
                    static_cast<long long>(stalls.worstMs()));
        exitCode = result.success ? 0 : 1;
    }
    backoffice.kill(); // the child started above, by its own handle
    backoffice.waitForFinished();
    return exitCode;
}
