// Barcode lookup at 10,000, 100,000 and 1,000,000 products: the kiosk's lookup (barcode index) against
// the literal queries (full scans), same catalogue, same run. Each lookup is timed on its own, from the
// call on the UI thread to the result back there (one round trip to the database worker: price tier,
// match, alternate units, result), and the median and 99th percentile are reported per case.

#include "AwaitTask.h"
#include "LookupCatalogue.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseManager.h"
#include "core/database/ProductResultBuilder.h"
#include "core/database/Transactions.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace tavrin;
using namespace tavrin::bench;
using Clock = std::chrono::steady_clock;

const int kSizes[] = {10000, 100000, 1000000};

struct Figures {
    double medianUs = 0;
    double p99Us = 0;
};

struct CaseFigures {
    Figures roundTrip; // UI thread to worker and back
    Figures onWorker;  // the lookup itself
};

struct Catalogue {
    std::unique_ptr<DatabaseManager> db;
    double fillSeconds = 0;
    double indexSeconds = 0;
};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

std::map<std::pair<int, std::string>, CaseFigures>& results() {
    static std::map<std::pair<int, std::string>, CaseFigures> figures;
    return figures;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Built once per size: schema through the manager without the barcode index, rows by bulk SQL, then the
// manager opens it again and its start-up check makes the index in one pass, as after an upgrade.
std::map<int, Catalogue>& catalogues() {
    static std::map<int, Catalogue> built;
    return built;
}

Catalogue& catalogue(int products) {
    Catalogue& c = catalogues()[products];
    if (c.db) {
        return c;
    }
    const QString path = folder().path() + QStringLiteral("/lookup-%1.db").arg(products);
    {
        DatabaseManager schema(path);
        dropBarcodeIndex(schema);
    }
    auto start = Clock::now();
    fill(path, products);
    c.fillSeconds = secondsSince(start);

    c.db = std::make_unique<DatabaseManager>(path);
    start = Clock::now();
    test::awaitTask(c.db->getTotalProductsCount(), 600000); // the open makes the index
    c.indexSeconds = secondsSince(start);
    return c;
}

Figures percentiles(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double q) {
        return micros[size_t(q * double(micros.size() - 1) + 0.5)];
    };
    return {at(0.5), at(0.99)};
}

void BM_Lookup(benchmark::State& state, int products, Kind kind, std::string label, bool indexed) {
    Catalogue& c = catalogue(products);
    const QString storage = ProductResultBuilder::storageBaseUrl();
    const BarcodeIndex index(indexed ? BarcodeIndex::Answers::byIndex : BarcodeIndex::Answers::literally);
    std::mt19937 rng(unsigned(products) + unsigned(kind));
    std::uniform_int_distribution<int> pick(1, products);
    std::vector<double> roundTrip;
    std::vector<double> onWorker;
    if (indexed) { // statements prepared, pages cached: the kiosk's steady state
        for (int i = 0; i < 20; ++i) {
            auto warmUp = c.db->run([index, code = codeFor(kind, pick(rng)), storage](Executor& e) {
                return BarcodeLookup::lookUp(e, index, code, 1, storage).has_value();
            });
            test::awaitTask(std::move(warmUp));
        }
    }
    for (auto _ : state) {
        const QString code = codeFor(kind, pick(rng));
        const auto start = Clock::now();
        auto lookup = c.db->run([index, code, storage](Executor& e) {
            const auto workStart = Clock::now();
            bool found = false;
            inReadTransaction(e, [&](Executor& x) { // as BarcodeLookup::searchByBarcode does
                const BarcodeIndex current = index.usesIndex() ? BarcodeIndex::current(x) : index;
                found =
                    BarcodeLookup::lookUp(x, current, code, BarcodeLookup::activePriceTier(x, 1, 1), storage)
                        .has_value();
            });
            return std::make_pair(found, secondsSince(workStart));
        });
        const auto [found, workSeconds] = test::awaitTask(std::move(lookup), 600000);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        roundTrip.push_back(seconds * 1e6);
        onWorker.push_back(workSeconds * 1e6);
        if (found != (kind != Kind::miss)) {
            state.SkipWithError(("wrong answer for " + code.toStdString()).c_str());
            return;
        }
    }
    const CaseFigures f{percentiles(roundTrip), percentiles(onWorker)};
    state.counters["median_us"] = f.roundTrip.medianUs;
    state.counters["p99_us"] = f.roundTrip.p99Us;
    state.counters["worker_median_us"] = f.onWorker.medianUs;
    state.counters["worker_p99_us"] = f.onWorker.p99Us;
    results()[{products, label + (indexed ? "|indexed" : "|literal")}] = f;
}

int literalLookups(int products) {
    return products >= 1000000 ? 8 : products >= 100000 ? 30 : 200;
}

void registerAll() {
    for (const int products : kSizes) {
        for (const auto& [kind, name] : kKinds) {
            for (const bool indexed : {true, false}) {
                const std::string label = std::string(name);
                const std::string title =
                    "Lookup/" + std::to_string(products) + "/" + label + (indexed ? "/indexed" : "/literal");
                benchmark::RegisterBenchmark(title.c_str(), BM_Lookup, products, kind, label, indexed)
                    ->Iterations(indexed ? 2000 : literalLookups(products))
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

void printSummary() {
    std::printf(
        "\n| products | case | indexed median | indexed p99 | (on worker: median / p99) | literal median | "
        "literal p99 | median ratio |\n|---|---|---|---|---|---|---|---|\n");
    for (const int products : kSizes) {
        for (const auto& [kind, name] : kKinds) {
            const auto fast = results().find({products, std::string(name) + "|indexed"});
            const auto slow = results().find({products, std::string(name) + "|literal"});
            if (fast == results().end() || slow == results().end()) {
                continue;
            }
            const CaseFigures& f = fast->second;
            const CaseFigures& s = slow->second;
            std::printf("| %d | %s | %.3f ms | %.3f ms | %.3f / %.3f ms | %.1f ms | %.1f ms | %.0fx |\n",
                        products, name, f.roundTrip.medianUs / 1000, f.roundTrip.p99Us / 1000,
                        f.onWorker.medianUs / 1000, f.onWorker.p99Us / 1000, s.roundTrip.medianUs / 1000,
                        s.roundTrip.p99Us / 1000, s.roundTrip.medianUs / f.roundTrip.medianUs);
        }
    }
    // Last, as it empties the catalogues: the terminal reset, which now removes every row's list entries.
    std::printf("\n| products | bulk fill | index build at open | clearAllTables |\n"
                "|---|---|---|---|\n");
    for (const auto& [products, c] : catalogues()) {
        const auto start = Clock::now();
        test::awaitTask(c.db->clearAllTables(), 600000);
        std::printf("| %d | %.1f s | %.1f s | %.1f s |\n", products, c.fillSeconds, c.indexSeconds,
                    secondsSince(start));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); // keep the path lines out
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
