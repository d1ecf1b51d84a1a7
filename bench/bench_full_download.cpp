// First full download of a 100,000-product catalogue from a loopback back office running as a child process,
// against a raw load of the same rows in the same run. The download: SyncService::syncAll(true) after a
// sign-in, with its wall time, peak RSS of this process and the longest stall of the UI thread's event loop
// (a 10 ms timer measuring how late it fires). The raw load (RawCatalogueLoad.h): the same products and
// alternate units, mapped beforehand, inserted with prepared statements into a fresh database with the
// kiosk's schema, pragmas, barcode index file and triggers, in one transaction (the headline ratio) and with
// a commit every SyncStore::kProductsPerUnit products (as an incremental run commits), each once before and
// once after the download (the ratios take the means: the disk's speed drifts on a shared machine). Prints
// the wall times and the ratios; targets: ratio to the one-transaction load <= 1.5, peak RSS <= 150 MB, stall
// <= 50 ms.
//
//   bench_full_download [products]   (default 100000; needs tavrin-backoffice and tavrin-catalog-gen in
//   ../bin)

#include "AwaitTask.h"
#include "BenchBackoffice.h"
#include "RawCatalogueLoad.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"
#include "core/state/Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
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

// A few of the stored rows' counts, to show that both sides wrote the same catalogue.
QString storedCounts(const QString& path) {
    tavrin::DatabaseManager db(path);
    auto counting = db.run([](tavrin::Executor& e) {
        const auto count = [&e](const char* sql) {
            return tavrin::dbValueToText(e.query(QString::fromLatin1(sql)).front().begin()->second);
        };
        return QStringLiteral("%1 products, %2 alternate units, %3 + %4 barcode index entries")
            .arg(count("SELECT count(*) FROM sys_items"), count("SELECT count(*) FROM sys_items_altbirimler"),
                 count("SELECT count(*) FROM barcodes.barcode_item_codes"),
                 count("SELECT count(*) FROM barcodes.barcode_unit_codes"));
    });
    return tavrin::test::awaitTask(std::move(counting));
}

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The peak resident size since the last resetPeakRss() (Linux: VmHWM, reset through clear_refs).
long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                return line.mid(6).trimmed().split(' ').front().toLong();
            }
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void resetPeakRss() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// The raw load of the served catalogue (read outside the timing, and freed afterwards so that it does not
// count in the download's memory), `unitSize` products to a transaction, into a fresh database in `folder`.
double rawLoad(const tavrin::bench::Backoffice& backoffice, const QString& folder, std::size_t unitSize) {
    const tavrin::bench::RawCatalogue raw = tavrin::bench::readRawCatalogue(backoffice.catalogueFile(), 1);
    QDir().mkpath(folder);
    return tavrin::bench::rawLoadSeconds(raw, folder + "/tavrin.db", std::min(unitSize, raw.products.size()));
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
    const std::size_t unitSize = tavrin::SyncStore::kProductsPerUnit;
    const double rawBefore = rawLoad(backoffice, home.path() + "/raw-before", unitSize);
    const double rawOneBefore =
        rawLoad(backoffice, home.path() + "/raw-one-before", std::size_t(products) * 2);
    malloc_trim(0); // the raw catalogue's memory back to the system, out of the download's figure
    resetPeakRss();
    const long rssBeforeKb = peakRssKb();
    const double loadBefore = loadAverage();
    const double cpuBefore = cpuSeconds();
    tavrin::bench::StallMeter stalls;
    QElapsedTimer wall;
    stalls.start();
    wall.start();
    const tavrin::SyncResult result = awaitTask(terminal.sync.syncAll(true), 600000);
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    stalls.stop();
    const double cpu = cpuSeconds() - cpuBefore;
    const long rssAfterKb = peakRssKb();

    const double rawAfter = rawLoad(backoffice, home.path() + "/raw", unitSize);
    const double rawSeconds = (rawBefore + rawAfter) / 2;
    // The same load in one transaction: the rows' own cost, without the commits.
    const double rawOneAfter = rawLoad(backoffice, home.path() + "/raw-one", std::size_t(products) * 2);
    const double rawOneSeconds = (rawOneBefore + rawOneAfter) / 2;
    const double loadAfter = loadAverage();

    std::printf("result: %s\n", qPrintable(result.message));
    std::printf("products: %d\n", products);
    std::printf("download: %s\n", qPrintable(storedCounts(home.path() + "/tavrin.db")));
    std::printf("raw load: %s\n", qPrintable(storedCounts(home.path() + "/raw/tavrin.db")));
    std::printf("download wall time: %.2f s (%.0f products/s)\n", seconds, products / seconds);
    std::printf("raw load wall time, a commit every %zu products: %.2f s before the download, %.2f s after, "
                "mean %.2f s (%.0f products/s)\n",
                unitSize, rawBefore, rawAfter, rawSeconds, products / rawSeconds);
    std::printf("raw load in one transaction: %.2f s before the download, %.2f s after, mean %.2f s (%.0f "
                "products/s)\n",
                rawOneBefore, rawOneAfter, rawOneSeconds, products / rawOneSeconds);
    std::printf("RATIO download / raw load in one transaction: %.2f (target <= 1.5)\n",
                seconds / rawOneSeconds);
    std::printf("secondary: download / raw load with a commit every %zu products: %.2f\n", unitSize,
                seconds / rawSeconds);
    std::printf("CPU time of this process during the download (UI thread, pool, database worker): %.2f s\n",
                cpu);
    std::printf("peak RSS during the download: %.1f MB (before it %.1f MB; target <= 150 MB)\n",
                rssAfterKb / 1024.0, rssBeforeKb / 1024.0);
    std::printf("longest UI event-loop stall: %lld ms (target <= 50 ms)\n",
                static_cast<long long>(stalls.worstMs()));
    std::printf("load average (1 min) before / after: %.2f / %.2f\n", loadBefore, loadAfter);
    return result.success ? 0 : 1;
}
