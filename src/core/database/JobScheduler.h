#pragma once

#include "core/database/DatabaseJob.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrin {

class ChainOrder;
class DatabaseWorker;
struct JobChain;

// Runs the write connection's jobs on its one worker thread, one at a time in the order given, and keeps
// what spans jobs: chains of units that queue their next unit behind whatever was posted meanwhile,
// chains that wait for each other (ChainOrder), and the transaction that shared units commit together.
// What is done with the connection (opening it, recovering from damage) is the owner's, through
// `Connection`. Jobs whose ticket was dropped before their turn do not run (JobDropped).
class JobScheduler final : public JobQueue {
public:
    // Called on the worker thread.
    struct Connection {
        // Runs `use` on the open connection (opened first when needed); a damaged file is dealt with here.
        std::function<void(const std::function<void(Executor&)>& use)> withOpen;
        // The open connection, if any.
        std::function<Executor*()> current;
        std::function<void()> close;
    };

    // Coroutines are resumed through `resumeContext`'s thread.
    JobScheduler(Connection connection, QObject& resumeContext);
    ~JobScheduler(); // runs the jobs already queued, then stops the worker
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    void submit(QueuedJob job) override;

    // See DatabaseManager::transactionsInTurn.
    QCoro::Task<void> transactionsInTurn(std::size_t count, std::function<void(Executor&, std::size_t)> unit,
                                         bool sharedCommits, ChainOrder* order);
    // From a job: throws the error of a shared commit that failed since the last call.
    void reportFailedSharedCommit();
    // From the worker, when the connection goes: shared units not yet committed are lost.
    void connectionClosing();

    static constexpr std::size_t kSharedUnitsPerCommit = 100;
    static constexpr std::chrono::milliseconds kSharedIdleCommit{50};

private:
    class ChainAwaiter;
    void startChain(std::shared_ptr<JobChain> chain, ChainOrder* order);
    void runJob(const std::function<void(Executor&)>& body, JobMode mode);
    void runSharedUnit(Executor& executor, const std::function<void(Executor&)>& body);
    void endSharedTransaction();
    void submitChainUnit(std::shared_ptr<JobChain> chain);
    // Resumes the chain's awaiting coroutine, then starts the chain that waited for it (or ends it with the
    // same error).
    void endChain(std::shared_ptr<JobChain> chain);
    void resume(std::coroutine_handle<> handle);

    Connection m_connection;
    QObject& m_resumeContext;
    // worker-thread state
    struct SharedTransaction {
        bool open = false;
        std::size_t units = 0;
        std::exception_ptr failedCommit; // reported by the next shared unit or reportFailedSharedCommit()
    };
    SharedTransaction m_shared;
    std::mutex m_chainsMutex;                 // the chains' ends and followers
    std::unique_ptr<DatabaseWorker> m_worker; // last: stops before the rest goes away
};

} // namespace tavrin
