#pragma once

// A kiosk screen on its own preferences, database (two products), state holder and manual clock.

#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "SyncServices.h"
#include "app/features/scanner/view/ScannerView.h"
#include "app/theme/FontLoader.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tavrin::test {

class ScannerViewFixture : public ::testing::Test, protected SyncServices {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        cache = std::make_unique<CacheManager>(home.filePath(QStringLiteral("prefs")));
        awaitTask(cache->init());
        // Nothing listens there: a synchronization that starts fails quietly.
        openDatabase(home.filePath(QStringLiteral("tavrin.db")));
        wireServices(*cache,
                     DeploymentConfig{QStringLiteral("http://127.0.0.1:9/"),
                                      QStringLiteral("http://127.0.0.1:9/"),
                                      QStringLiteral("0"),
                                      {}},
                     home.filePath(QStringLiteral("sync.lock")), &*clock);
        cubit = std::make_unique<ScannerCubit>(*db, *cache, *sync, *clock);
        cubit->listen([this](const ScannerState& s) { seen.push_back(s); });
        exec("INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (1, 1, 'Su 0,5 L', "
             "'111', '2,50')");
        exec("INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (2, 1, 'Çay', "
             "'222', '40')");
    }
    void TearDown() override {
        view.reset();
        cubit.reset();
        closeServices(); // before the clock and the folder they use
    }

    void exec(const QString& sql) {
        awaitTask(db->run([sql](Executor& e) { e.execute(sql); }));
    }
    // Creates and shows the screen at the given size; waits until the holder's init has published.
    ScannerView& open(QSize size = {1280, 800}) {
        view = std::make_unique<ScannerView>(*cubit, *cache, *clock, [this] { return now; });
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !seen.empty() && seen.back().firmaName().has_value(); }));
        return *view;
    }
    // Waits for the holder to publish a state of this status (after `from` states were seen).
    void waitFor(ScannerStatus status, size_t from = 0) {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (size_t i = from; i < seen.size(); ++i) {
                if (seen[i].status() == status) {
                    return true;
                }
            }
            return false;
        }));
    }
    // The hardware scanner: characters and Enter as key events of the window.
    void scan(const QString& barcode) {
        for (QChar c : barcode) {
            QTest::keyClick(view->windowHandle(), c.toLatin1());
        }
        QTest::keyClick(view->windowHandle(), Qt::Key_Return);
    }
    // The barcodes searched so far, one per search.
    QStringList searches() const {
        QStringList out;
        for (const ScannerState& s : seen) {
            if (s.status() == ScannerStatus::searching) {
                out << s.scannedBarcode().value_or(QString());
            }
        }
        return out;
    }

    QTemporaryDir home;
    ScopedManualScheduler clock;
    QTime now{9, 5, 7};
    std::unique_ptr<CacheManager> cache;
    std::unique_ptr<ScannerCubit> cubit;
    std::unique_ptr<ScannerView> view;
    std::vector<ScannerState> seen;
};

} // namespace tavrin::test
