// Barcode lookup at 10,000, 100,000 and 1,000,000 products: the kiosk's lookup (barcode index) against
// the literal queries (full scans), same catalogue, same run. Each lookup is timed on its own, from the
// call on the UI thread to the result back there (one round trip to the database worker: price tier,
// match, alternate units, result), and the median and 99th percentile are reported per case.

#include "AwaitTask.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseManager.h"
#include "core/database/ProductResultBuilder.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;

const int kSizes[] = {10000, 100000, 1000000};

// Every product has barkod, item_number and most a two-entry barkod3 list; every third a barkod2;
// every fifth an alternate unit with a barkod list and a barkod_kodu list.
const char* const kFillSql[] = {
    "PRAGMA synchronous = OFF",
    "BEGIN",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
    "INSERT INTO sys_items (id, vexa_id, name, unit, sales_price, sales_price2, item_number, barkod, "
    "barkod2, "
    "barkod3, fiyatkur, firmaid, documents) "
    "SELECT i, i, 'Ürün ' || i || ' Çikolatalı Gofret 40 g', 'Adet', (i % 500) || ',50', (i % 400) || ',25', "
    "'STK-' || i, 8690000000000 + i, CASE WHEN i % 3 = 0 THEN 'B2-' || i END, "
    "CASE WHEN i % 10 <> 0 THEN (2000000 + i) || ', ' || (3000000 + i) END, 'TRY', 1, "
    "'[{\"id\":' || i || ',\"url\":\"items/' || i || '.jpg\"}]' FROM n",
    "INSERT INTO sys_items_altbirimler (vexa_id, item_id, firmaid, alt_birim, carpan, fiyat_1, barkod, "
    "barkod_kodu) SELECT id, id, 1, 'Koli', '12', NULL, (5000000 + id) || ',' || (6000000 + id), "
    "'K-' || id || ', Q-' || id FROM sys_items WHERE id % 5 = 0",
    "INSERT INTO sys_parametreler (firmaid, subeid, kod, deger) VALUES (1, '1', '6-6', '2')",
    "COMMIT",
};

enum class Kind { barkod, barkod2, itemNumber, barkod3Entry, unitBarkod, unitBarkodKodu, miss };
const std::pair<Kind, const char*> kKinds[] = {
    {Kind::barkod, "barkod"},
    {Kind::barkod2, "barkod2"},
    {Kind::itemNumber, "item_number"},
    {Kind::barkod3Entry, "barkod3 entry"},
    {Kind::unitBarkod, "unit barkod entry"},
    {Kind::unitBarkodKodu, "unit barkod_kodu entry"},
    {Kind::miss, "miss"},
};

QString codeFor(Kind kind, int i) {
    const int five = std::max(5, i - i % 5);
    switch (kind) {
    case Kind::barkod:
        return QString::number(8690000000000LL + i);
    case Kind::barkod2:
        return QStringLiteral("B2-%1").arg(std::max(3, i - i % 3));
    case Kind::itemNumber:
        return QStringLiteral("STK-%1").arg(i);
    case Kind::barkod3Entry: // first or last entry, the last one stored after a space
        return QString::number((i % 2 ? 2000000 : 3000000) + (i % 10 ? i : i - 1));
    case Kind::unitBarkod:
        return QString::number((i % 2 ? 5000000 : 6000000) + five);
    case Kind::unitBarkodKodu:
        return (i % 2 ? QStringLiteral("k-%1") : QStringLiteral("Q-%1")).arg(five);
    case Kind::miss:
        return QStringLiteral("99%1").arg(i);
    }
    return {};
}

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
    std::unique_ptr<BarcodeIndex> unbuilt; // never installed: every search runs the literal queries
    double fillSeconds = 0;
    double indexSeconds = 0;
    double longestStepMs = 0;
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

void fill(const QString& path, int products) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (const char* sql : kFillSql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
        }
        if (sqlite3_bind_parameter_count(statement) > 0) {
            sqlite3_bind_int(statement, 1, products);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

// Built once per size: schema through the manager, rows by bulk SQL, then the manager opens it again and
// indexes it in chunks on its worker, as the kiosk does at start-up.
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
        test::awaitTask(schema.getTotalProductsCount());
    }
    auto start = Clock::now();
    fill(path, products);
    c.fillSeconds = secondsSince(start);

    c.db = std::make_unique<DatabaseManager>(path);
    c.unbuilt = std::make_unique<BarcodeIndex>();
    start = Clock::now();
    test::awaitTask(c.db->getTotalProductsCount(), 600000); // open: installs the index, first chunks
    for (bool done = false; !done;) {
        auto step = c.db->run([index = &c.db->barcodeLookup().index()](Executor& e) {
            const auto stepStart = Clock::now();
            const bool finished = index->buildStep(e);
            return std::make_pair(finished, secondsSince(stepStart) * 1000);
        });
        const auto [finished, ms] = test::awaitTask(std::move(step), 600000);
        c.longestStepMs = std::max(c.longestStepMs, ms);
        done = finished;
    }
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
    const BarcodeIndex* index = indexed ? &c.db->barcodeLookup().index() : c.unbuilt.get();
    std::mt19937 rng(unsigned(products) + unsigned(kind));
    std::uniform_int_distribution<int> pick(1, products);
    std::vector<double> roundTrip;
    std::vector<double> onWorker;
    if (indexed) { // statements prepared, pages cached: the kiosk's steady state
        for (int i = 0; i < 20; ++i) {
            auto warmUp = c.db->run([index, code = codeFor(kind, pick(rng)), storage](Executor& e) {
                return BarcodeLookup::lookUp(e, *index, code, 1, storage).has_value();
            });
            test::awaitTask(std::move(warmUp));
        }
    }
    for (auto _ : state) {
        const QString code = codeFor(kind, pick(rng));
        const auto start = Clock::now();
        auto lookup = c.db->run([index, code, storage](Executor& e) {
            const auto workStart = Clock::now();
            const auto result =
                BarcodeLookup::lookUp(e, *index, code, BarcodeLookup::activePriceTier(e, 1, 1), storage);
            return std::make_pair(result.has_value(), secondsSince(workStart));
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
    std::printf("\n| products | bulk fill | index build at open | longest build step | clearAllTables |\n"
                "|---|---|---|---|---|\n");
    for (const auto& [products, c] : catalogues()) {
        const auto start = Clock::now();
        test::awaitTask(c.db->clearAllTables(), 600000);
        std::printf("| %d | %.1f s | %.1f s | %.0f ms | %.1f s |\n", products, c.fillSeconds, c.indexSeconds,
                    c.longestStepMs, secondsSince(start));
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
