// First full download of a 100,000-product catalogue from a loopback back office running as a child process,
// against a raw load of the same rows in the same run. The download: SyncService::syncAll(true) after a
// sign-in, with its wall time, peak RSS of this process and the longest stall of the UI thread's event loop
// (a 10 ms timer measuring how late it fires). The raw load (RawCatalogueLoad.h): the same products and
// alternate units, mapped beforehand, inserted with prepared statements into a fresh database with the
// kiosk's schema, pragmas, barcode index table and triggers, in one transaction (the headline ratio) and with
// a commit every SyncStore::kProductsPerUnit products (as an incremental run commits). The speed of a shared
// machine drifts within seconds, so the run has rounds: each downloads into a fresh terminal between two raw
// loads in one transaction, and its ratio takes their mean; the headline is the median of the rounds'
// ratios. The raw load with a commit every 50 products runs once before and once after all rounds. Targets:
// ratio to the one-transaction load <= 1.5, peak RSS <= 150 MB, stall <= 50 ms.
//
//   bench_full_download [products [rounds]]   (default 100000 and 3; needs tavrin-backoffice and
//   tavrin-catalog-gen in ../bin)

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
#include <ctime>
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

// The CPU time the database worker thread has used so far.
double workerCpuSeconds(tavrin::DatabaseManager& db) {
    auto reading = db.run([](tavrin::Executor&) {
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
    });
    return tavrin::test::awaitTask(std::move(reading));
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
                 count("SELECT count(*) FROM barcode_codes WHERE kind = 0"),
                 count("SELECT count(*) FROM barcode_codes WHERE kind = 1"));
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

struct Round {
    tavrin::SyncResult result;
    QString stored;
    double download = 0;
    double rawBefore = 0;
    double rawAfter = 0;
    double cpu = 0;
    double workerCpu = 0;
    long rssBeforeKb = 0;
    long rssKb = 0;
    qint64 stallMs = 0;
    double loadBefore = 0;

    double raw() const { return (rawBefore + rawAfter) / 2; }
    double ratio() const { return download / raw(); }
};

// One download into a fresh terminal in `folder`, between two raw loads in one transaction.
Round runRound(const tavrin::bench::Backoffice& backoffice, const QString& folder, int products) {
    using tavrin::test::awaitTask;
    Round round;
    QDir().mkpath(folder);
    tavrin::bench::SignedInTerminal terminal(backoffice.url(), folder);
    round.rawBefore = rawLoad(backoffice, folder + "/raw-before", std::size_t(products) * 2);
    malloc_trim(0); // the raw catalogue's memory back to the system, out of the download's figure
    resetPeakRss();
    round.rssBeforeKb = peakRssKb();
    round.loadBefore = loadAverage();
    const double cpuBefore = cpuSeconds();
    const double workerBefore = workerCpuSeconds(terminal.db);
    tavrin::bench::StallMeter stalls;
    QElapsedTimer wall;
    stalls.start();
    wall.start();
    round.result = awaitTask(terminal.sync.syncAll(true), 600000);
    round.download = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    stalls.stop();
    round.cpu = cpuSeconds() - cpuBefore;
    round.workerCpu = workerCpuSeconds(terminal.db) - workerBefore;
    round.rssKb = peakRssKb();
    round.stallMs = stalls.worstMs();
    round.stored = storedCounts(folder + "/tavrin.db");
    round.rawAfter = rawLoad(backoffice, folder + "/raw-after", std::size_t(products) * 2);
    return round;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int products = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    QTemporaryDir home;
    const tavrin::bench::Backoffice backoffice(home.path(), products);
    if (backoffice.url().isEmpty()) {
        return 1;
    }
    const std::size_t unitSize = tavrin::SyncStore::kProductsPerUnit;
    const double rawEachBefore = rawLoad(backoffice, home.path() + "/raw-each-before", unitSize);
    std::vector<Round> results;
    for (int r = 0; r < rounds; ++r) {
        results.push_back(
            runRound(backoffice, home.path() + QStringLiteral("/round-%1").arg(r + 1), products));
    }
    const double rawEachAfter = rawLoad(backoffice, home.path() + "/raw-each-after", unitSize);
    const double rawEach = (rawEachBefore + rawEachAfter) / 2;

    std::printf("products: %d, rounds: %d\n", products, rounds);
    std::printf("raw load: %s\n", qPrintable(storedCounts(home.path() + "/raw-each-after/tavrin.db")));
    bool allSucceeded = true;
    std::vector<double> ratios;
    std::vector<double> downloads;
    for (std::size_t r = 0; r < results.size(); ++r) {
        const Round& round = results[r];
        allSucceeded = allSucceeded && round.result.success;
        ratios.push_back(round.ratio());
        downloads.push_back(round.download);
        std::printf("round %zu: %s; %s\n", r + 1, qPrintable(round.result.message), qPrintable(round.stored));
        std::printf("  download %.2f s (%.0f products/s); raw load in one transaction %.2f s before, %.2f s "
                    "after, mean %.2f s; ratio %.2f\n",
                    round.download, products / round.download, round.rawBefore, round.rawAfter, round.raw(),
                    round.ratio());
        std::printf("  CPU during the download: this process (UI thread, pool, database worker) %.2f s, the "
                    "database worker %.2f s; peak RSS %.1f MB (before it %.1f MB); longest UI stall %lld ms; "
                    "load average %.2f\n",
                    round.cpu, round.workerCpu, round.rssKb / 1024.0, round.rssBeforeKb / 1024.0,
                    static_cast<long long>(round.stallMs), round.loadBefore);
    }
    const auto worst = [&results](auto field) {
        return std::max_element(results.begin(), results.end(),
                                [field](const Round& a, const Round& b) { return field(a) < field(b); });
    };
    std::printf("download wall time, median of the rounds: %.2f s\n", median(downloads));
    std::printf("RATIO download / raw load in one transaction, median of the rounds: %.2f (target <= 1.5)\n",
                median(ratios));
    std::printf(
        "secondary: raw load with a commit every %zu products %.2f s before the rounds, %.2f s after; "
        "median download / its mean: %.2f\n",
        unitSize, rawEachBefore, rawEachAfter, median(downloads) / rawEach);
    std::printf("peak RSS during a download, highest of the rounds: %.1f MB (target <= 150 MB)\n",
                worst([](const Round& r) { return r.rssKb; })->rssKb / 1024.0);
    std::printf("longest UI event-loop stall, highest of the rounds: %lld ms (target <= 50 ms)\n",
                static_cast<long long>(worst([](const Round& r) { return r.stallMs; })->stallMs));
    std::printf("load average (1 min) at the end: %.2f\n", loadAverage());
    return allSucceeded ? 0 : 1;
}
