// An incremental run that writes 10,000 change-log rows and 10,000 product updates, while the UI thread
// keeps looking barcodes up: the latency of those lookups (median, p99, worst), which shows how long a scan
// waits behind the run's units of work on the database worker, and the longest stall of the UI thread's
// event loop. Targets: lookup p99 <= 20 ms.
//
//   bench_incremental_sync [products]   (default 10000; needs tavrin-backoffice and tavrin-catalog-gen in
//   ../bin)

#include "AwaitTask.h"
#include "BenchBackoffice.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"
#include "core/state/Scheduler.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using tavrin::test::awaitTask;

// Every product gets a new price through the back office's admin call, which logs one change each.
QCoro::Task<bool> changeEveryPrice(QString url, int products) {
    nlohmann::ordered_json changed = nlohmann::ordered_json::array();
    for (int id = 1; id <= products; ++id) {
        changed.push_back({{"id", id}, {"sales_price", std::to_string(id % 90 + 10) + ",75"}});
    }
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(url + "/admin/products/upsert"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    std::unique_ptr<QNetworkReply> reply(network.post(
        request, QByteArray::fromStdString(nlohmann::ordered_json{{"products", changed}}.dump())));
    auto finishing = qCoro(reply.get()).waitForFinished();
    co_await finishing;
    co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

// Looks the barcodes up one after another, 5 ms apart, until `running` turns false.
QCoro::Task<void> lookUpWhile(tavrin::DatabaseManager& db, std::vector<QString> barcodes, const bool& running,
                              std::vector<double>& latenciesMs) {
    for (size_t i = 0; running; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto lookup = db.searchByBarcode(barcodes[i % barcodes.size()]);
        co_await lookup;
        latenciesMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(5));
        co_await pause;
    }
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int products = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir home;
    const tavrin::bench::Backoffice backoffice(home.path(), products);
    if (backoffice.url().isEmpty()) {
        return 1;
    }
    tavrin::bench::SignedInTerminal terminal(backoffice.url(), home.path());
    tavrin::DatabaseManager& db = terminal.db;
    tavrin::SyncService& sync = terminal.sync;
    {
        const tavrin::SyncResult first = awaitTask(sync.syncAll(true), 600000);
        auto reading = db.run([](tavrin::Executor& e) {
            return e.query(QStringLiteral("SELECT barkod FROM sys_items WHERE barkod IS NOT NULL LIMIT 500"));
        });
        std::vector<QString> barcodes;
        for (const tavrin::Row& row : awaitTask(std::move(reading))) {
            barcodes.push_back(tavrin::dbValueToText(row.at(QStringLiteral("barkod"))));
        }
        if (!first.success || barcodes.empty() ||
            !awaitTask(changeEveryPrice(backoffice.url(), products), 120000)) {
            std::fprintf(stderr, "bench_incremental_sync: setup failed: %s\n", qPrintable(first.message));
            return 1;
        }
        {
            bool running = true;
            std::vector<double> latencies;
            tavrin::bench::StallMeter stalls;
            QElapsedTimer wall;
            stalls.start();
            wall.start();
            auto probing = lookUpWhile(db, barcodes, running, latencies);
            const tavrin::SyncResult result = awaitTask(sync.syncAll(), 600000);
            const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e6 / 1e3;
            running = false;
            awaitTask(std::move(probing), 60000);
            stalls.stop();

            std::printf("result: %s\n", qPrintable(result.message));
            std::printf("change-log rows: %d, product updates: %d\n", products, products);
            std::printf("run wall time: %.2f s\n", seconds);
            std::printf("lookups during the run: %zu\n", latencies.size());
            std::printf("lookup latency median %.2f ms, p99 %.2f ms (target <= 20 ms), worst %.2f ms\n",
                        percentile(latencies, 0.5), percentile(latencies, 0.99), percentile(latencies, 1.0));
            std::printf("longest UI event-loop stall: %lld ms\n", static_cast<long long>(stalls.worstMs()));
            return result.success ? 0 : 1;
        }
    }
}
