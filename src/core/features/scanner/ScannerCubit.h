#pragma once

#include "core/features/scanner/ScannerState.h"
#include "core/state/Cubit.h"
#include "core/state/Scheduler.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class CacheManager;
class DatabaseManager;
class SyncService;

// The state holder behind the kiosk screen: searches a barcode, shows the product for the configured number
// of seconds (or a not-found result for 4 seconds), then returns to idle. It also runs the periodic
// synchronization while it lives, starts manual ones and carries their progress and the header names.
class ScannerCubit final : public Cubit<ScannerState> {
public:
    static constexpr std::chrono::seconds kNotFoundDelay{4};
    static constexpr std::chrono::seconds kCountdownTick{1};

    // Looks a scanned text up: the database's searchByBarcode, unless a test gives a stand-in.
    using ProductSearch = std::function<QCoro::Task<std::optional<ProductLookupResult>>(QString)>;

    // On the process-wide services and scheduler.
    ScannerCubit();
    ScannerCubit(DatabaseManager& database, CacheManager& cache, SyncService& sync, Scheduler& scheduler,
                 ProductSearch search = {});
    ~ScannerCubit() override;

    // Reads the header names and synchronization figures, then starts the periodic synchronization; with a
    // session and a catalogue that is empty or whose download did not finish, a run starts at once.
    QCoro::Task<void> init();
    // Only the latest search publishes its result: an earlier one that ends later is dropped.
    QCoro::Task<void> searchBarcode(QString barcode);
    void resetToIdle();
    // A manual synchronization, unless one (manual or periodic) is already running.
    QCoro::Task<void> syncNow();
    // Stops the timers and the periodic synchronization; nothing is published afterwards.
    void close() override;

private:
    struct SyncFigures {
        qint64 products = 0;
        std::optional<QDateTime> lastSyncTime;
        std::optional<QString> failure; // what could not be read, for the user
    };

    // notFound or lookupFailed: error feedback, the state, and the return to idle after 4 seconds.
    void showMiss(ScannerStatus status, const QString& barcode, bool catalogueLoading);
    // The catalogue was empty when last counted or a full download has not finished.
    bool isCatalogueLoading() const;
    void startCountdown(int seconds);
    void countdownTick();
    void cancelDisplayTimer();
    // The product count and the last synchronization time; what cannot be read keeps the current value.
    QCoro::Task<SyncFigures> readSyncFigures();
    QCoro::Task<void> refreshAfterPeriodicRun();
    ScannerStoredInfo storedInfo(const SyncFigures& figures) const;
    // What of the stored preferences the header and the figures show, in one text to compare.
    QString storedMark() const;
    // The header names and the figures again, after the stored preferences changed (another process signed
    // the terminal in elsewhere, a run of it stored a new count).
    QCoro::Task<void> refreshStoredInfo();

    DatabaseManager& m_database;
    CacheManager& m_cache;
    SyncService& m_sync;
    Scheduler& m_scheduler;
    ProductSearch m_search;
    // Counts the searches started; a result is published only by the search that started last.
    quint64 m_latestSearch = 0;
    std::optional<Scheduler::TimerId> m_displayTimer;
    int m_remaining = 0;
    int m_cacheListener = 0;
    std::optional<QString> m_storedMark; // none until init() has shown the stored info
    // Shared with work that may finish after this holder is gone (searches, synchronization callbacks).
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tavrin
