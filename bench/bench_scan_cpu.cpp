// CPU time of the process per scan on the kiosk screen (offscreen, 1280 × 800 with the docked keypad, or the
// width given as the second argument): a scan of a product, its fades to the searching content and to the
// card, then "Yeni Okutma" and the fade back to the welcome panel. The process's CPU over each cycle (all
// threads: the database worker included) less what the idle screen uses in the same time (the clock's
// redraw once a second). Catalogue of 20,000 products (or the count given as the first argument).
// Prints a markdown table.

#include "AwaitTask.h"
#include "LookupCatalogue.h"
#include "OffscreenHome.h"
#include "app/features/scanner/view/CrossFadeStack.h"
#include "app/features/scanner/view/ScannerView.h"
#include "app/theme/FontLoader.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/DatabaseManager.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

using namespace tavrin;
using namespace tavrin::bench;

constexpr int kShownMs = 700; // the card stays this long before "Yeni Okutma"
constexpr int kBackMs = 500;  // then the welcome panel's fade runs out
constexpr int kScans = 40;

double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop for `ms` of real time, sleeping while there is nothing to do.
void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::useOffscreenHome(home);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    FontLoader::loadEmbeddedFonts();
    const int products = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int width = argc > 2 ? std::max(400, atoi(argv[2])) : 1280;

    const QString path = home.filePath(QStringLiteral("db/tavrin.db"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    CacheManager preferences(home.filePath(QStringLiteral("preferences")));
    test::awaitTask(preferences.init());
    test::awaitTask(preferences.saveSettings(AppSettingsModel(30, false, QStringLiteral("vexa"))));
    {
        DatabaseManager schema(path, preferences);
        test::awaitTask(schema.getTotalProductsCount());
    }
    fill(path, products);

    BaseService base(DeploymentConfig{QStringLiteral("http://127.0.0.1:9"),
                                      QStringLiteral("http://127.0.0.1:9"),
                                      QStringLiteral("0"),
                                      {}},
                     preferences);
    DatabaseManager db(path, preferences);
    SyncService sync(base, preferences, db, Scheduler::instance(), path + QStringLiteral(".bench.lock"));
    ScannerCubit cubit(db, preferences, sync, Scheduler::instance());
    ScannerView view(cubit);
    view.resize(width, 800);
    view.show();
    pump(1000);

    // What the screen uses doing nothing, over one cycle's time.
    std::vector<double> idle;
    for (int i = 0; i < 5; ++i) {
        const double start = cpuMs();
        pump(kShownMs + kBackMs);
        idle.push_back(cpuMs() - start);
    }
    const double idleMs = median(idle);

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> product(1, products);
    std::vector<double> perScan;
    int failures = 0;
    for (int i = 0; i < kScans; ++i) {
        const QString code = codeFor(Kind::barkod, product(rng));
        const double start = cpuMs();
        for (QChar c : code) {
            QTest::keyClick(view.windowHandle(), c.toLatin1());
        }
        QTest::keyClick(view.windowHandle(), Qt::Key_Return);
        pump(kShownMs);
        if (cubit.state().status() != ScannerStatus::found) {
            ++failures;
        }
        auto* again = view.findChild<QAbstractButton*>(QStringLiteral("newScanButton"));
        if (again != nullptr) {
            again->click();
        }
        pump(kBackMs);
        perScan.push_back(cpuMs() - start - idleMs);
    }

    double sum = 0;
    for (double ms : perScan) {
        sum += ms;
    }
    std::printf("| products | window | scans | idle CPU per cycle | CPU per scan, median | mean | max |\n"
                "|---|---|---|---|---|---|---|\n"
                "| %d | %d × 800 | %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms |\n",
                products, width, kScans, idleMs, median(perScan), sum / double(perScan.size()),
                *std::max_element(perScan.begin(), perScan.end()));
    std::printf("Scans that showed no product: %d\n", failures);
    return failures == 0 ? 0 : 1;
}
