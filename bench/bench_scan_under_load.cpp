// From the scanner's Enter key to the first painted frame of the product card on the kiosk screen (offscreen)
// at 1,000,000 products (bulk SQL, bench/LookupCatalogue.h), while the operator's work runs in the same
// process:
//  - quiet: nothing else runs (for comparison);
//  - table browser: the table browser's page over "sys_items", in a window of its own (an operator's page
//  over
//    the kiosk screen would stop its scanner), gets a new search term every 200 ms;
//  - full download: full downloads of a 100,000-product catalogue from a loopback back office (a child
//  process),
//    one after the other into the kiosk's database, for as long as the scans take.
// A scan is a random hit of every kind (bench/LookupCatalogue.h), typed as key events of the window, timed
// from Enter; the next one follows 350 ms after its card was painted. Prints a markdown table with the load
// average.
//
//   bench_scan_under_load [products [download products [scans per part]]]   (default 1000000, 100000, 150;
//   needs tavrin-backoffice and tavrin-catalog-gen in ../bin)

#include "AwaitTask.h"
#include "BenchBackoffice.h"
#include "KioskScanner.h"
#include "LatencySummary.h"
#include "LookupCatalogue.h"
#include "OffscreenHome.h"
#include "app/features/database_viewer/view/TableDataView.h"
#include "app/theme/FontLoader.h"
#include "core/services/AuthService.h"

#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

using namespace tavrin;
using namespace tavrin::bench;

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// `count` scans of products from `first` on, calling `beside` before each; by kind of code and in all.
struct Part {
    std::vector<double> all;
    std::map<Kind, std::vector<double>> byKind;
    int failures = 0;
    double loadBefore = 0;
    double loadAfter = 0;
};

Part scanPart(Kiosk& kiosk, std::mt19937& rng, int products, int first, int count,
              const std::function<void()>& beside) {
    Part part;
    part.loadBefore = loadAverage();
    for (int i = 0; i < count; ++i) {
        beside();
        const auto [kind, code] = randomHit(rng, products, first);
        double ms = kiosk.scan(code);
        if (ms < 0) {
            ++part.failures;
            ms = 10000;
        }
        part.all.push_back(ms);
        part.byKind[kind].push_back(ms);
        pump(kPause);
    }
    part.loadAfter = loadAverage();
    return part;
}

void print(const char* name, const Part& part) {
    const Summary s = summarise(part.all);
    std::printf("| %s | %zu | %.2f ms | %.2f ms | %.2f ms | %.2f → %.2f | %d |\n", name, s.count, s.median,
                s.p99, s.max, part.loadBefore, part.loadAfter, part.failures);
}

void printKinds(const char* name, const Part& part) {
    std::printf("\n%s, by kind of code:\n\n| kind | scans | median | p99 | max |\n|---|---|---|---|---|\n",
                name);
    for (const auto& [kind, label] : kKinds) {
        if (const auto found = part.byKind.find(kind); found != part.byKind.end()) {
            printRow(label, summarise(found->second));
        }
    }
}

// Full downloads one after the other while the flag is set.
struct Downloads {
    bool wanted = true;
    bool running = false;
    int completed = 0;
    QString lastMessage;
};

QCoro::Task<void> download(SyncService& sync, Downloads& downloads) {
    downloads.running = true;
    auto running = sync.syncAll(true);
    const SyncResult result = co_await running;
    downloads.lastMessage = result.message;
    downloads.completed += result.success ? 1 : 0;
    downloads.running = false;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    useOffscreenHome(home);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    FontLoader::loadEmbeddedFonts();
    const int products = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    const int downloadProducts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    const int scans = argc > 3 ? std::max(1, std::atoi(argv[3])) : 150;

    const Backoffice backoffice(home.path(), downloadProducts);
    if (backoffice.url().isEmpty()) {
        return 1;
    }
    const QString path = home.filePath(QStringLiteral("Documents/Tavrin/database/tavrin.db"));
    CacheManager preferences(home.filePath(QStringLiteral("preferences")));
    prepareKioskCatalogue(path, preferences, products);
    BaseService base(DeploymentConfig{backoffice.url(), backoffice.url(), QStringLiteral("0"), {}},
                     preferences);
    {
        AuthService auth(base, preferences, [] { return DeviceInfo{"bench", "bench"}; });
        test::awaitTask(auth.login("demo", "demo1234"));
        test::awaitTask(preferences.saveFirmaAndSube(1, QStringLiteral("Bench"), 1, QStringLiteral("Bench")));
    }

    Kiosk kiosk(path, preferences, base);
    std::mt19937 rng(23);
    const auto nothing = [] {
    };
    scanPart(kiosk, rng, products, 1, 20, nothing); // warm-up
    const Part quiet = scanPart(kiosk, rng, products, 1, scans, nothing);

    QWidget operatorWindow;
    operatorWindow.resize(1280, 800);
    operatorWindow.show();
    QPointer<TableDataView> browser = TableDataView::show(&operatorWindow, kiosk.database(), "sys_items");
    std::uniform_int_distribution<int> term(1, 999999);
    QTimer typing;
    int searches = 0;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        browser->searchEditor()->setText(QString::number(term(rng)));
        ++searches;
    });
    typing.start(200);
    const Part browsing = scanPart(kiosk, rng, products, 1, scans, nothing);
    typing.stop();
    browser->close();

    // The downloaded products replace those of the same ids (the catalogue's first ones, with other codes):
    // scans ask for products beyond them.
    Downloads downloads;
    const Part downloading = scanPart(kiosk, rng, products, products / 2 + 1, scans, [&] {
        if (!downloads.running) {
            download(kiosk.sync(), downloads);
        }
    });
    while (downloads.running) {
        pump(100);
    }

    std::printf(
        "\n| while | scans | median | p99 | worst | load average (before → after) | no card in 10 s |\n"
        "|---|---|---|---|---|---|---|\n");
    print("nothing else", quiet);
    print(
        qPrintable(QStringLiteral("table browser: %1 searches of sys_items, one every 200 ms").arg(searches)),
        browsing);
    print(qPrintable(QStringLiteral("full downloads of %1 products: %2 completed")
                         .arg(downloadProducts)
                         .arg(downloads.completed)),
          downloading);
    printKinds("While the downloads ran", downloading);
    std::printf("\nlast download: %s\n", qPrintable(downloads.lastMessage));
    return quiet.failures + browsing.failures + downloading.failures == 0 ? 0 : 1;
}
