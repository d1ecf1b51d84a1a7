// From the scanner's Enter key to the first painted frame of the product card, on the real kiosk screen
// (offscreen), at 1,000,000 products (or the count given as the first argument), on a catalogue written by
// bulk SQL (bench/LookupCatalogue.h). Three runs:
//  1. the first 10 s after a start with the barcode index file missing (lookups on the literal queries while
//     the index is rebuilt in the background), per second;
//  2. the first 10 s after a start with the index current, per second;
//  3. 500 scans once everything is warm.
// A scan types its characters as key events of the window, then Enter; the clock starts at Enter. The next
// scan follows 350 ms after the card was painted, once its fade has ended (a person scans more slowly still).
// Prints markdown tables.

#include "AwaitTask.h"
#include "KioskScanner.h"
#include "LatencySummary.h"
#include "LookupCatalogue.h"
#include "OffscreenHome.h"
#include "app/features/scanner/view/CrossFadeStack.h"
#include "app/features/scanner/view/ScannerView.h"
#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "app/theme/FontLoader.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseManager.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace tavrin;
using namespace tavrin::bench;

void header(const char* title) {
    std::printf("%s\n\n| window | scans | median | p99 | max |\n|---|---|---|---|---|\n", title);
}

class Bench {
public:
    explicit Bench(int products)
        : m_products(products)
        , m_path(m_home.filePath(QStringLiteral("Documents/Tavrin/database/tavrin.db")))
        , m_preferences(m_home.filePath(QStringLiteral("preferences")))
        , m_base(DeploymentConfig{QStringLiteral("http://127.0.0.1:9"),
                                  QStringLiteral("http://127.0.0.1:9"),
                                  QStringLiteral("0"),
                                  {}},
                 m_preferences)
        , m_rng(11) {}

    void prepare() { prepareKioskCatalogue(m_path, m_preferences, m_products); }

    // Scans through the first 10 s after a start, per second since the start.
    void firstSeconds(bool indexMissing) {
        if (indexMissing) {
            DatabaseManager schema(m_path, m_preferences);
            dropBarcodeIndex(schema);
        }
        QElapsedTimer sinceStart;
        sinceStart.start();
        Kiosk kiosk(m_path, m_preferences, m_base);
        std::map<int, std::vector<double>> perSecond;
        while (sinceStart.elapsed() < 10000) {
            const int second = int(sinceStart.elapsed() / 1000);
            perSecond[second].push_back(measure(kiosk));
            pump(kPause);
        }
        header(indexMissing ? "First 10 s after a start, barcode index missing (made by the start-up check):"
                            : "First 10 s after a start, barcode index current:");
        std::vector<double> all;
        for (const auto& [second, ms] : perSecond) {
            printRow(QStringLiteral("%1–%2 s").arg(second).arg(second + 1).toUtf8().constData(),
                     summarise(ms));
            all.insert(all.end(), ms.begin(), ms.end());
        }
        printRow("**all**", summarise(all));
        std::printf("\n");
    }

    void warm() {
        Kiosk kiosk(m_path, m_preferences, m_base);
        for (int i = 0; i < 20; ++i) {
            measure(kiosk);
            pump(kPause);
        }
        std::vector<double> ms;
        for (int i = 0; i < 300; ++i) {
            ms.push_back(measure(kiosk));
            pump(kPause);
        }
        header("Warm, 300 scans:");
        printRow("steady", summarise(ms));
        std::printf("\n");
    }

    int failures() const { return m_failures; }

private:
    double measure(Kiosk& kiosk) {
        const double ms = kiosk.scan(randomHit(m_rng, m_products).second);
        if (ms < 0) {
            ++m_failures;
            return 10000;
        }
        return ms;
    }

    int m_products;
    QTemporaryDir m_home;
    QString m_path;
    CacheManager m_preferences;
    BaseService m_base;
    std::mt19937 m_rng;
    int m_failures = 0;
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::useOffscreenHome(home);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    FontLoader::loadEmbeddedFonts();
    const int products = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;

    Bench bench(products);
    bench.prepare();
    bench.firstSeconds(true);
    bench.firstSeconds(false);
    bench.warm();
    std::printf("Scans without a painted product card within 10 s: %d\n", bench.failures());
    return bench.failures() == 0 ? 0 : 1;
}
