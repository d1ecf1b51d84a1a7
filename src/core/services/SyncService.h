#pragma once

#include "core/models/SyncResult.h"
#include "core/services/ProductPageReader.h"
#include "core/services/SyncRunGuard.h"
#include "core/services/SyncRunLock.h"
#include "core/services/SyncSession.h"
#include "core/services/SyncStore.h"
#include "core/state/Scheduler.h"

#include <QCoroTask>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class BaseService;
class CacheManager;
class ChangeProcessor;
class DatabaseManager;

// Keeps the local database in step with the back office: a full download when the product table is empty,
// a full run is forced or the last full download did not finish, otherwise the change log. Runs never
// overlap, in this process (the running flag) nor across processes sharing the database (a lock file beside
// it), and never throw; they end with a SyncResult. A run writes nothing more once it was cancelled or the
// stored session is no longer its own.
class SyncService {
public:
    static constexpr qint64 kProductPageSize = 200;
    // Pages of a first download given to the database worker and not yet written, at most: a few, so the
    // worker keeps work while the pages' reading on the other core comes unevenly (about 1 MB of rows each).
    static constexpr std::size_t kPagesQueued = 4;
    static constexpr qint64 kParameterPageSize = 500;
    // A first download stops beyond this many products, far above any real catalogue (a server that keeps
    // inventing products), or when less than kMinFreeDiskBytes stay free where the database lives (before
    // the disk fills and every other write fails). The pending-download flag makes the next run a full one.
    static constexpr qint64 kMaxProducts = 20'000'000;
    static constexpr qint64 kMinFreeDiskBytes = 200LL * 1024 * 1024;
    struct DownloadLimits {
        qint64 maxProducts = kMaxProducts;
        qint64 minFreeDiskBytes = kMinFreeDiskBytes;
    };

    static SyncService& instance();

    // `lockPath` empty: the lock file beside the default database file.
    SyncService(BaseService& base, CacheManager& cache, DatabaseManager& database, Scheduler& scheduler,
                QString lockPath = {});
    ~SyncService();
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    // The running flag is tested and set before the first wait, so two calls can never both run.
    QCoro::Task<SyncResult> syncAll(bool forceFullSync = false, SyncProgress onProgress = {});
    bool isSyncing() const { return m_isSyncing; }

    // A run every sync_interval (120 s by default; the first one an interval from now); ticks during a run
    // are skipped.
    void startPeriodicSync(std::function<void(const SyncResult&)> onComplete);
    void stopPeriodicSync();
    bool isPeriodicSyncActive() const { return m_timer.has_value(); }
    // A run now, ending as a periodic one does; skipped while a run is under way or runs are stopped.
    void startRunNow(std::function<void(const SyncResult&)> onComplete);

    // Before a sign-out or a wipe: stops the periodic runs, cancels the run under way (it stops at its next
    // page or write and writes nothing more) and waits for its end. No run starts until resumeRuns().
    QCoro::Task<void> stopRuns();
    // While runs are stopped: takes the lock that runs of other processes hold. tryLockOutOtherProcesses
    // answers at once; lockOutOtherProcesses waits up to `wait` for such a run to end, which it does at its
    // next write once the stored session is no longer its own.
    SyncRunLock::Outcome tryLockOutOtherProcesses();
    QCoro::Task<SyncRunLock::Outcome> lockOutOtherProcesses(std::chrono::milliseconds wait);
    // Runs may start again; the lock is released. Periodic runs that stopRuns() stopped start again when a
    // session is still stored (the sign-out or wipe failed).
    void resumeRuns();

    // Smaller limits for tests.
    void setDownloadLimits(DownloadLimits limits) { m_limits = limits; }

private:
    // A product page as it arrived.
    struct ProductPage {
        RawResponse reply;                         // without its "records", which moved to `records`
        std::optional<ProductPageRecords> records; // none when the reply holds no list of records
    };

    struct Download {
        qint64 total = 0;
        bool complete = false; // the catalogue's last page was reached
    };

    QCoro::Task<SyncResult> runFlagged(SyncSession session, bool forceFullSync, SyncProgress onProgress);
    QCoro::Task<SyncResult> fullRun(SyncSession session, SyncProgress onProgress);
    // Stores a run's failure for the settings dialog and the command line, unless the session changed.
    QCoro::Task<void> recordFailure(QString message);
    // Commits wait for the disk again and what was committed is synced; then `failure`, if any, is rethrown
    // (it wins over a failure of the sync itself).
    QCoro::Task<void> restoreDurableCommits(std::exception_ptr failure);
    QCoro::Task<void> syncParametersInitial(SyncSession session);
    QCoro::Task<Download> downloadAllProductsInitial(SyncSession session, SyncProgress onProgress);
    void endRun();
    // SyncError when `received` products are too many or the database's disk is nearly full.
    void checkDownloadLimits(qint64 received) const;
    QCoro::Task<ProductPage> requestProductPage(SyncSession session, qint64 page);
    // Writes a page after the pages given `order` before it, and reports it; `order`, `download` and
    // `onProgress` must outlive the task.
    QCoro::Task<void> savePage(SyncStore::MappedProducts products, qint64 page,
                               DatabaseManager::ChainOrder& order, Download& download,
                               const SyncProgress& onProgress);
    QCoro::Task<void> periodicRun(std::function<void(const SyncResult&)> onComplete);
    // The back office refused `token`: ends that session and keeps why; none when it is no longer the stored
    // session (signed out or reset meanwhile).
    QCoro::Task<std::optional<SyncResult>> endRefusedSession(QString token, QString serverMessage);

    BaseService& m_base;
    CacheManager& m_cache;
    DatabaseManager& m_database;
    Scheduler& m_scheduler;
    SyncRunGuard m_guard;
    SyncRunLock m_lock;
    std::unique_ptr<SyncStore> m_store;
    std::unique_ptr<ChangeProcessor> m_changes;
    std::optional<Scheduler::TimerId> m_timer;
    std::function<void(const SyncResult&)> m_periodicOnComplete;
    std::function<void(const SyncResult&)> m_pausedPeriodic; // periodic runs that stopRuns() interrupted
    bool m_isSyncing = false;
    bool m_stopped = false;
    DownloadLimits m_limits;
};

} // namespace tavrin
