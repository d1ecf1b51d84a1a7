#pragma once

#include "core/models/SyncResult.h"
#include "core/services/SyncSession.h"
#include "core/state/Scheduler.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class BaseService;
class CacheManager;
class ChangeProcessor;
class DatabaseManager;
class SyncStore;

// Keeps the local database in step with the back office: a full download when the product table is empty
// or a full run is forced, otherwise the change log. Runs never overlap and never throw; they end with a
// SyncResult.
class SyncService {
public:
    static constexpr std::chrono::seconds kPeriod{120};
    static constexpr qint64 kProductPageSize = 200;
    static constexpr qint64 kParameterPageSize = 500;

    static SyncService& instance();

    SyncService(BaseService& base, CacheManager& cache, DatabaseManager& database, Scheduler& scheduler);
    ~SyncService();
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    // The running flag is tested and set before the first wait, so two calls can never both run.
    QCoro::Task<SyncResult> syncAll(bool forceFullSync = false, SyncProgress onProgress = {});
    bool isSyncing() const { return m_isSyncing; }

    // A run every 120 s (the first one 120 s from now); ticks during a run are skipped.
    void startPeriodicSync(std::function<void(const SyncResult&)> onComplete);
    void stopPeriodicSync();
    bool isPeriodicSyncActive() const { return m_timer.has_value(); }

private:
    QCoro::Task<SyncResult> runFlagged(SyncSession session, bool forceFullSync, SyncProgress onProgress);
    QCoro::Task<SyncResult> fullRun(SyncSession session, SyncProgress onProgress);
    QCoro::Task<void> syncParametersInitial(SyncSession session);
    // The number of products stored.
    QCoro::Task<qint64> downloadAllProductsInitial(SyncSession session, SyncProgress onProgress);
    QCoro::Task<RawResponse> requestProductPage(SyncSession session, qint64 page);
    QCoro::Task<void> periodicRun(std::function<void(const SyncResult&)> onComplete);

    BaseService& m_base;
    CacheManager& m_cache;
    DatabaseManager& m_database;
    Scheduler& m_scheduler;
    std::unique_ptr<SyncStore> m_store;
    std::unique_ptr<ChangeProcessor> m_changes;
    std::optional<Scheduler::TimerId> m_timer;
    bool m_isSyncing = false;
};

} // namespace tavrin
