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

constexpr int kPause = 350; // ms between a painted card and the next scan

// Notes the first paint of a product card other than the one shown before the scan.
class FirstCardPaint final : public QObject {
public:
    void arm(QWidget* previous) {
        m_previous = previous;
        m_painted = nullptr;
        m_armed = true;
    }
    ProductCardWidget* painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_armed && event->type() == QEvent::Paint) {
            auto* card = qobject_cast<ProductCardWidget*>(watched);
            // A card at the old one's address counts only once the old one is gone.
            if (card != nullptr && (m_previous.isNull() || card != m_previous.data())) {
                m_painted = card;
                m_armed = false;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_previous;
    ProductCardWidget* m_painted = nullptr;
    bool m_armed = false;
};

void header(const char* title) {
    std::printf("%s\n\n| window | scans | median | p99 | max |\n|---|---|---|---|---|\n", title);
}

// Runs the event loop for `ms` of real time.
void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

class Kiosk {
public:
    Kiosk(const QString& path, CacheManager& preferences, BaseService& base)
        : m_db(path, preferences)
        , m_sync(base, preferences, m_db, Scheduler::instance(), path + QStringLiteral(".bench.lock"))
        , m_cubit(m_db, preferences, m_sync, Scheduler::instance())
        , m_view(m_cubit) {
        m_view.resize(1280, 800);
        m_view.show();
        qApp->installEventFilter(&m_paints);
        m_cubit.listen([this](const ScannerState& state) {
            if (state.status() == ScannerStatus::searching && m_searchingMs < 0) {
                m_searchingMs = double(m_enter.nsecsElapsed()) / 1e6;
            }
            if (state.status() == ScannerStatus::found && m_stateMs < 0) {
                m_stateMs = double(m_enter.nsecsElapsed()) / 1e6;
            }
        });
    }
    ~Kiosk() { qApp->removeEventFilter(&m_paints); }

    DatabaseManager& database() { return m_db; }

    // One scan; the milliseconds from Enter to the new card's first paint, or a negative value when no card
    // was painted within 10 s or it shows another product.
    double scan(const QString& code) {
        QWindow* window = m_view.windowHandle();
        for (QChar c : code) {
            QTest::keyClick(window, c.toLatin1());
        }
        m_paints.arm(m_view.centre()->current());
        m_stateMs = -1;
        m_searchingMs = -1;
        QElapsedTimer& timer = m_enter;
        timer.start();
        QTest::keyClick(window, Qt::Key_Return);
        while (m_paints.painted() == nullptr && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (qEnvironmentVariableIsSet("BENCH_TRACE")) {
            std::printf("  searching published %.2f ms, found published %.2f ms, card painted %.2f ms\n",
                        m_searchingMs, m_stateMs, ms);
        }
        ProductCardWidget* card = m_paints.painted();
        return card != nullptr ? ms : -1;
    }

private:
    DatabaseManager m_db;
    SyncService m_sync;
    ScannerCubit m_cubit;
    ScannerView m_view;
    FirstCardPaint m_paints;
    QElapsedTimer m_enter;
    double m_searchingMs = -1; // when the searching state was published, from Enter
    double m_stateMs = -1;     // when the found state was published, from Enter
};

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

    void prepare() {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        test::awaitTask(m_preferences.init());
        test::awaitTask(m_preferences.saveSettings(AppSettingsModel(8, true, QStringLiteral("vexa"))));
        {
            DatabaseManager schema(m_path, m_preferences);
            test::awaitTask(schema.getTotalProductsCount());
        }
        QElapsedTimer timer;
        timer.start();
        fill(m_path, m_products);
        std::printf("Catalogue of %d products written by bulk SQL in %.1f s.\n\n", m_products,
                    double(timer.elapsed()) / 1000);
    }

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
        const double ms = kiosk.scan(randomCode());
        if (ms < 0) {
            ++m_failures;
            return 10000;
        }
        return ms;
    }
    QString randomCode() {
        static const Kind found[] = {Kind::barkod,       Kind::barkod2,    Kind::itemNumber,
                                     Kind::barkod3Entry, Kind::unitBarkod, Kind::unitBarkodKodu};
        std::uniform_int_distribution<int> product(1, m_products);
        std::uniform_int_distribution<int> kind(0, int(std::size(found)) - 1);
        return codeFor(found[kind(m_rng)], product(m_rng));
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
