#pragma once

#include "core/database/ChainOrder.h"
#include "core/database/DatabaseJob.h"
#include "core/models/ProductLookupResult.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace tavrin {

class BarcodeLookup;
class CacheManager;
class DatabaseError;
class JobScheduler;
class JobTicket;
class LookupConnection;
class SqliteConnection;

// Owns the local SQLite database: the write connection, opened at first use, checked, and put aside when
// damaged, whose jobs a JobScheduler runs one at a time on its worker thread; and the lookups' own read
// connection (LookupConnection). Callers co_await units of work that run there, naming the awaitable first
// (GCC 12 mis-handles lambda temporaries inside a co_await expression):
//
//     auto lookup = db.run([id](Executor& e) { return SysItemsTable::getItemByVexaId(e, id); });
//     std::optional<Row> row = co_await lookup;
//
// The work is copied into a std::function, so it must be copyable. Errors (DatabaseError, ArgumentError,
// FormatError, ...) are rethrown in the awaiting coroutine, which resumes on the thread that created the
// manager.
class DatabaseManager {
public:
    // The manager of defaultPath(), reading company and branch from CacheManager::instance().
    static DatabaseManager& instance();
    // Documents/Tavrin/database/tavrin.db of the current user.
    static QString defaultPath();

    // A manager for `filePath` (empty means defaultPath(), worked out again at every open); lookups read the
    // signed-in company and branch from `preferences`, which must outlive the manager.
    DatabaseManager(QString filePath, const CacheManager& preferences);
    // The same with the process-wide preferences store.
    explicit DatabaseManager(QString filePath = {});
    ~DatabaseManager(); // finishes queued work, then closes the connection
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    // Makes sure the SQLite library loads (in-memory open and close); harmless to repeat.
    QCoro::Task<void> initFfiIfNeeded();
    // The open connection, opened first when there is none. Touch it only inside run()/transaction().
    QCoro::Task<SqliteConnection*> database();

    // work(Executor&) -> R, run on the worker (the database is opened first when needed). With a ticket
    // (JobGroup) that is dropped before the job's turn, the job does not run and JobDropped is thrown.
    template <typename F>
    QCoro::Task<std::invoke_result_t<F&, Executor&>> run(F work,
                                                         std::shared_ptr<const JobTicket> ticket = {});
    // work(Executor&) -> R, reads only, on the lookups' own connection: it waits for no job of the worker.
    template <typename F> QCoro::Task<std::invoke_result_t<F&, Executor&>> runLookup(F work);
    // As run(), inside BEGIN IMMEDIATE .. COMMIT; on any error ROLLBACK, then the error is rethrown.
    template <typename F> QCoro::Task<std::invoke_result_t<F&, Executor&>> transaction(F work);

    // How the units of transactionsInTurn commit.
    enum class Commits {
        each,   // every unit in its own BEGIN IMMEDIATE .. COMMIT
        shared, // consecutive units (of this chain and of later shared chains) in one transaction; see below
    };
    // `count` units, unit(executor, index) each its own job on the worker: the next unit is queued behind
    // whatever was posted meanwhile, so a job queued meanwhile waits for one unit at most, and no unit waits
    // for a round trip to the calling thread. The first error ends the chain (that unit rolled back, the
    // later ones not run) and is rethrown in the awaiting coroutine.
    //
    // Shared commits are for a first download, where thousands of small commits cost more than the rows: the
    // transaction the units share is committed after JobScheduler::kSharedUnitsPerCommit units, before any
    // other job runs on the worker (a lookup runs beside them, on what was committed), when the worker has
    // had nothing to do for JobScheduler::kSharedIdleCommit, and when the manager goes away. A unit that
    // fails before writing anything leaves the units before it to be committed; one that fails after writing
    // rolls back the whole shared transaction, which takes the not yet committed units with it (a first
    // download that fails is done again anyway). A failed shared commit fails the next shared unit, or
    // commitSharedUnits().
    //
    // Chains given the same `order` run one after the other: a chain starts on the worker as soon as the one
    // given before it has ended, with no round trip to the calling thread; when that one failed, it does not
    // run and rethrows the same error. The order must outlive its chains.
    using ChainOrder = tavrin::ChainOrder;
    QCoro::Task<void> transactionsInTurn(std::size_t count, std::function<void(Executor&, std::size_t)> unit,
                                         Commits commits = Commits::each, ChainOrder* order = nullptr);
    // Commits what shared units left open and rethrows the error of a shared commit that failed since the
    // last call: when it returns, every shared unit that completed is committed.
    QCoro::Task<void> commitSharedUnits();

    // For a first download: with `durable` false, commits on this connection no longer wait for the disk
    // (WAL with synchronous NORMAL: a power cut keeps the database consistent but may lose the last commits).
    // With `durable` true, commits wait again (synchronous FULL) and everything committed so far is synced
    // to disk before this completes.
    QCoro::Task<void> setCommitsDurable(bool durable);
    // Everything committed so far is synced to disk (the log and the database file) before this completes,
    // whatever the commits' setting.
    QCoro::Task<void> syncToDisk();
    QCoro::Task<void> clearAllTables();
    // For a first download: the barcode index's triggers stop their per-row work (every writer's, until
    // the rebuild) and lookups run the literal queries; the rebuild fills the index in one pass.
    QCoro::Task<void> suspendBarcodeIndex();
    QCoro::Task<void> rebuildBarcodeIndex();
    QCoro::Task<qint64> getTotalProductsCount();

    // The product, or alternate unit, for a scanned or typed barcode, priced in the active tier of the
    // signed-in company and branch; none when nothing matches or the text is blank.
    QCoro::Task<std::optional<ProductLookupResult>> searchByBarcode(QString barcode);
    // The sales price tier 1 to 5 (parameter "6-6" of the branch, else of the company; 1 otherwise).
    QCoro::Task<int> getActivePriceTier();
    // The lookup itself (tests ask it with a company and branch of their own).
    BarcodeLookup& barcodeLookup() { return *m_barcodeLookup; }
    // The database file (the default path worked out now when none was given).
    QString filePath() const;
    // Closes both connections; the next use opens them again.
    QCoro::Task<void> close();

    // Connection-local setup (TEMP tables, triggers, functions) run on the worker right after every open of
    // the write connection, and once on it if it is already open. A failing hook fails the open.
    void addOpenHook(std::function<void(Executor&)> hook);

private:
    JobQueue& writes();
    JobQueue& lookups();
    // The write connection's side of its scheduler, on the worker.
    void withOpen(const std::function<void(Executor&)>& use);
    void dropConnection();
    Executor& openOnWorker();
    std::unique_ptr<Executor> openConnection();
    std::unique_ptr<Executor> openChecked(const QString& path);
    // Closes the connection and renames the damaged file, so the next open starts an empty catalogue.
    void putDamagedFileAside(const QString& path, const DatabaseError& cause);
    void applyNewHooks(Executor& executor);

    QString m_filePath;
    const CacheManager& m_preferences;
    std::unique_ptr<QObject> m_resumeContext;
    // worker-thread state
    std::unique_ptr<Executor> m_executor;
    std::optional<std::pair<quint64, quint64>> m_openedFile; // device and number of the file opened
    size_t m_hooksApplied = 0;
    std::atomic<quint64> m_opens = 0; // the write connection's opens, read by the lookups' connection
    // shared with the UI thread
    std::mutex m_hooksMutex;
    std::vector<std::function<void(Executor&)>> m_hooks;
    std::unique_ptr<BarcodeLookup> m_barcodeLookup;
    // Last: they stop (after their queued jobs) before the rest goes away; the lookups first, as they may
    // hand jobs to the scheduler.
    std::unique_ptr<JobScheduler> m_scheduler;
    std::unique_ptr<LookupConnection> m_lookups;
};

template <typename F>
QCoro::Task<std::invoke_result_t<F&, Executor&>>
DatabaseManager::run(F work, std::shared_ptr<const JobTicket> ticket) {
    using R = std::invoke_result_t<F&, Executor&>;
    WorkAwaiter<R> awaiter(writes(), std::function<R(Executor&)>(std::move(work)), JobMode::plain,
                           std::move(ticket));
    co_return co_await awaiter;
}

template <typename F> QCoro::Task<std::invoke_result_t<F&, Executor&>> DatabaseManager::runLookup(F work) {
    using R = std::invoke_result_t<F&, Executor&>;
    WorkAwaiter<R> awaiter(lookups(), std::function<R(Executor&)>(std::move(work)), JobMode::plain);
    co_return co_await awaiter;
}

template <typename F> QCoro::Task<std::invoke_result_t<F&, Executor&>> DatabaseManager::transaction(F work) {
    using R = std::invoke_result_t<F&, Executor&>;
    WorkAwaiter<R> awaiter(writes(), std::function<R(Executor&)>(std::move(work)), JobMode::transaction);
    co_return co_await awaiter;
}

} // namespace tavrin
