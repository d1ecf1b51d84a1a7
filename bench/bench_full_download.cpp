// First full download of a 100,000-product catalogue from a loopback back office running as a child process:
// wall time, products per second, peak RSS of this process, and the longest stall of the UI thread's event
// loop (a 10 ms timer measuring how late it fires). Prints the figures; targets: <= 10 s, <= 150 MB, <= 50
// ms.
//
//   bench_full_download [products]   (default 100000; needs tavrin-backoffice and tavrin-catalog-gen in
//   ../bin)

#include "AwaitTask.h"
#include "BenchBackoffice.h"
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int products = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir home;
    const tavrin::bench::Backoffice backoffice(home.path(), products);
    if (backoffice.url().isEmpty()) {
        return 1;
    }
    using tavrin::test::awaitTask;
    tavrin::bench::SignedInTerminal terminal(backoffice.url(), home.path());
    {
        const long rssBeforeKb = peakRssKb();

        const double cpuBefore = cpuSeconds();
        tavrin::bench::StallMeter stalls;
        QElapsedTimer wall;
        stalls.start();
        wall.start();
        const tavrin::SyncResult result = awaitTask(terminal.sync.syncAll(true), 600000);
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
        return result.success ? 0 : 1;
    }
}
