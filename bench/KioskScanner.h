#pragma once

// The kiosk screen as the scan benchmarks drive it: ScannerView over a real ScannerCubit, DatabaseManager and
// SyncService (offscreen, 1280 x 800), scanned by key events of its window and timed from Enter to the first
// paint of the new product card.

#include "AwaitTask.h"
#include "LookupCatalogue.h"
#include "app/features/scanner/view/CrossFadeStack.h"
#include "app/features/scanner/view/ScannerView.h"
#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"
#include "core/state/Scheduler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <cstdio>

namespace tavrin::bench {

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
    SyncService& sync() { return m_sync; }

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

// Preferences with the kiosk's settings and a catalogue of `products` written by bulk SQL into a database of
// the kiosk's schema at `path`.
inline void prepareKioskCatalogue(const QString& path, CacheManager& preferences, int products) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    test::awaitTask(preferences.init());
    test::awaitTask(preferences.saveSettings(AppSettingsModel(8, true, QStringLiteral("vexa"))));
    {
        DatabaseManager schema(path, preferences);
        test::awaitTask(schema.getTotalProductsCount());
    }
    QElapsedTimer timer;
    timer.start();
    fill(path, products);
    std::printf("Catalogue of %d products written by bulk SQL in %.1f s.\n\n", products,
                double(timer.elapsed()) / 1000);
}

} // namespace tavrin::bench
