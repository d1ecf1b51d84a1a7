#pragma once

#include "core/models/SyncResult.h"
#include "core/services/SyncSession.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

class BaseService;
class CacheManager;
class DatabaseManager;
class SyncRunGuard;
class SyncStore;
struct ChangeGroup;

// The incremental run: reads the server's change log, records it in sys_sync, and works through the groups
// of changes (product updates and deletions, parameter changes, the rest only marked used), acknowledging
// what it applied.
class ChangeProcessor {
public:
    ChangeProcessor(BaseService& base, CacheManager& cache, DatabaseManager& database, SyncStore& store,
                    SyncRunGuard& guard);

    // Refusals of the change list, and product or parameter lists not received to their end, come back as a
    // failed result; database and record-reading errors throw, and so does a run that must stop
    // (SyncStopped) or a server that pages the same products again.
    QCoro::Task<SyncResult> syncProcess(SyncSession session, SyncProgress onProgress);

private:
    // What a group came to: the products written or deleted, and why its list was not received to the end.
    // A group with a failure is neither acknowledged nor marked used, so the next run lists it again.
    struct GroupOutcome {
        qint64 count = 0;
        std::optional<QString> failure;
    };

    // A product group's progress: each page handled moves the fraction from `from` towards `to` by the
    // share of the `expected` products handled so far.
    struct PageProgress {
        SyncProgress onProgress;
        double from = 0.0;
        double to = 0.0;
        qint64 expected = 0;
        void pageDone(qint64 page, qint64 products) const;
    };

    QCoro::Task<GroupOutcome> syncProduct(SyncSession session, std::vector<qint64> changeIds,
                                          std::vector<qint64> recordIds, bool deletion,
                                          PageProgress progress);
    // Pages through the products the server lists for the group, deleting (`deletion`) or writing them,
    // handles what the change log named and no page listed, and acknowledges it all.
    QCoro::Task<GroupOutcome> pageProducts(SyncSession session, std::vector<qint64> recordIds, bool deletion,
                                           PageProgress progress);
    // The run goes on with the next group either way.
    QCoro::Task<GroupOutcome> syncParameter(SyncSession session, std::vector<qint64> changeIds);
    // Posts an acknowledgement; its reply is not read and a failure only reaches the debug log.
    QCoro::Task<void> acknowledge(QString path, nlohmann::ordered_json body, QString logPrefix);

    BaseService& m_base;
    CacheManager& m_cache;
    DatabaseManager& m_database;
    SyncStore& m_store;
    SyncRunGuard& m_guard;
};

} // namespace tavrin
