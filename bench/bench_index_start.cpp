// The barcode index at start-up and beside another process, at 1,000,000 products (or the count given as
// the first argument), on a catalogue written by bulk SQL (bench/LookupCatalogue.h):
//  1. cold start to the first lookup: a new DatabaseManager in this process, and a one-shot
//     `tavrinctl lookup` (compared with `tavrinctl status`, which opens the database and counts, and with
//     `tavrinctl lookup ""`, which starts the process but opens nothing);
//  2. a stream of lookups, one after the other, through the first 10 s after a start, per second: with the
//     index in place, and with its table and triggers missing (made again by the start-up check);
//  3. lookups right after another process's synchronization: a child process writes one page of 200
//     products with new barcode lists through its own DatabaseManager, then this process looks up.
// Prints markdown tables. The child mode: bench_index_start --write-page <database> <round>.

#include "AwaitTask.h"
#include "LatencySummary.h"
#include "LookupCatalogue.h"
#include "core/cache/CacheManager.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseManager.h"
#include "core/database/tables/SysItemsTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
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

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Bench {
public:
    explicit Bench(int products)
        : m_products(products)
        , m_path(m_home.filePath(QStringLiteral("Documents/Tavrin/database/tavrin.db")))
        , m_preferences(m_home.filePath(QStringLiteral("preferences")))
        , m_rng(7) {}

    void prepare() {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        test::awaitTask(m_preferences.init());
        {
            DatabaseManager schema(m_path, m_preferences);
            test::awaitTask(schema.getTotalProductsCount());
        }
        const auto start = Clock::now();
        fill(m_path, m_products);
        std::printf("Catalogue of %d products written by bulk SQL in %.1f s.\n\n", m_products,
                    msSince(start) / 1000);
    }

    // A start without the index (table and triggers dropped): the start-up check makes it in one pass, then
    // the same under a stream of lookups.
    void streamWithoutIndex() {
        dropIndex();
        {
            const auto start = Clock::now();
            DatabaseManager kiosk(m_path, m_preferences);
            test::awaitTask(kiosk.getTotalProductsCount(), 600000); // the open makes the index
            std::printf(
                "Index made by the start-up check in %.1f s (open included), no lookups meanwhile.\n\n",
                msSince(start) / 1000);
        }
        dropIndex();
        const auto start = Clock::now();
        DatabaseManager kiosk(m_path, m_preferences);
        stream(kiosk, start, "index missing at start (made by the start-up check)");
    }

    void coldStarts() {
        std::vector<double> first;
        for (int i = 0; i < 10; ++i) {
            const auto start = Clock::now();
            DatabaseManager kiosk(m_path, m_preferences);
            test::awaitTask(kiosk.searchByBarcode(randomCode()));
            first.push_back(msSince(start));
        }
        std::vector<double> oneShot;
        std::vector<double> status;
        std::vector<double> processOnly;
        for (int i = 0; i < 10; ++i) {
            oneShot.push_back(runTavrinctl({"lookup", randomCode()}));
            status.push_back(runTavrinctl({"status"}));
            processOnly.push_back(runTavrinctl({"lookup", QString()}));
        }
        std::printf("Cold start to the first lookup, index current:\n\n| what | runs | median | p99 | max "
                    "|\n|---|---|---|---|---|\n");
        printRow("new DatabaseManager: open + first lookup", summarise(first));
        printRow("`tavrinctl lookup CODE`, whole process", summarise(oneShot));
        printRow("`tavrinctl status`, whole process", summarise(status));
        printRow("`tavrinctl lookup \"\"`, process without opening the database", summarise(processOnly));
        std::printf("\n");
        const auto start = Clock::now();
        DatabaseManager kiosk(m_path, m_preferences);
        stream(kiosk, start, "index current at start");
    }

    void afterAnotherProcessesSync() {
        DatabaseManager kiosk(m_path, m_preferences);
        test::awaitTask(kiosk.searchByBarcode(randomCode()));
        std::vector<double> firstAfter;
        std::vector<double> after;
        int wrong = 0;
        for (int round = 1; round <= 5; ++round) {
            QProcess writer;
            writer.start(QCoreApplication::applicationFilePath(),
                         {"--write-page", m_path, QString::number(round)});
            writer.waitForFinished(600000);
            for (int i = 0; i < 200; ++i) {
                // Every other lookup asks for a list entry the other process has just written.
                const bool fresh = i % 2 == 0;
                const QString code = fresh ? pageCode(round, i / 2) : randomCode();
                const auto start = Clock::now();
                const auto found = test::awaitTask(kiosk.searchByBarcode(code));
                (i == 0 ? firstAfter : after).push_back(msSince(start));
                wrong += int(fresh && !found);
            }
        }
        std::printf(
            "Lookups right after another process wrote a page of 200 products (5 rounds, 200 lookups "
            "each, half of them for the new list entries; %d not found):\n\n| what | lookups | median "
            "| p99 | max |\n|---|---|---|---|---|\n",
            wrong);
        printRow("first lookup after the other process's commit", summarise(firstAfter));
        printRow("the following lookups", summarise(after));
        std::printf("\n");
    }

    static int writePage(const QString& path, int round) {
        CacheManager none(QDir::temp().filePath(QStringLiteral("bench-index-writer")));
        DatabaseManager db(path, none);
        auto writing = db.transaction([round](Executor& e) {
            for (int k = 0; k < 200; ++k) {
                const qint64 vexaId = qint64(round) * 1000 + k + 1;
                SysItemsTable::upsertItem(e, {{"vexa_id", vexaId},
                                              {"name", QStringLiteral("Yeni ürün %1").arg(vexaId)},
                                              {"firmaid", qint64(1)},
                                              {"barkod3", pageCode(round, k) + QStringLiteral(", x")}});
            }
        });
        test::awaitTask(std::move(writing), 600000);
        return 0;
    }

private:
    static QString pageCode(int round, int k) {
        return QStringLiteral("77%1%2").arg(round).arg(k, 4, 10, QChar('0'));
    }

    QString randomCode() {
        const auto& [kind, name] = kKinds[std::uniform_int_distribution<int>(0, 6)(m_rng)];
        (void)name;
        return codeFor(kind, std::uniform_int_distribution<int>(1, m_products)(m_rng));
    }

    void dropIndex() {
        DatabaseManager schema(m_path, m_preferences);
        dropBarcodeIndex(schema);
    }

    // Lookups one after the other until 10 s after `start`; latency figures per second since the start.
    void stream(DatabaseManager& kiosk, Clock::time_point start, const char* title) {
        std::map<int, std::vector<double>> perSecond;
        std::vector<double> all;
        while (msSince(start) < 10000) {
            const QString code = randomCode();
            const auto asked = Clock::now();
            test::awaitTask(kiosk.searchByBarcode(code), 600000);
            const double ms = msSince(asked);
            perSecond[int(msSince(start) / 1000)].push_back(ms);
            all.push_back(ms);
        }
        std::printf(
            "Stream of lookups through the first 10 s, %s:\n\n| second | lookups | median | p99 | max "
            "|\n|---|---|---|---|---|\n",
            title);
        for (const auto& [second, ms] : perSecond) {
            printRow(std::to_string(second).c_str(), summarise(ms));
        }
        printRow("all", summarise(all));
        std::printf("\n");
    }

    double runTavrinctl(const QStringList& args) {
        QProcess ctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_DATA_HOME", m_home.filePath(".local/share"));
        env.insert("XDG_CONFIG_HOME", m_home.filePath(".config"));
        env.remove("XDG_DOCUMENTS_DIR");
        ctl.setProcessEnvironment(env);
        const auto start = Clock::now();
        ctl.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tavrinctl"), args);
        ctl.waitForFinished(600000);
        return msSince(start);
    }

    int m_products;
    QTemporaryDir m_home;
    QString m_path;
    CacheManager m_preferences;
    std::mt19937 m_rng;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); // keep the path lines out
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--write-page") {
        return Bench::writePage(args[2], args[3].toInt());
    }
    Bench bench(args.size() > 1 ? args[1].toInt() : 1000000);
    bench.prepare();
    bench.streamWithoutIndex();
    bench.coldStarts();
    bench.afterAnotherProcessesSync();
    return 0;
}
