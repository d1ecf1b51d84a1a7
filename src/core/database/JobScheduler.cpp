#include "core/database/JobScheduler.h"

#include "core/database/ChainOrder.h"
#include "core/database/DatabaseError.h"
#include "core/database/DatabaseWorker.h"
#include "core/database/JobGroup.h"
#include "core/database/SqliteConnection.h"
#include "core/database/Transactions.h"

#include <utility>

namespace tavrin {

struct JobChain {
    std::function<void(Executor&, std::size_t)> unit;
    std::size_t count = 0;
    bool sharedCommits = false;
    std::coroutine_handle<> resume;
    std::size_t next = 0; // touched on the worker only while the chain runs
    std::exception_ptr error;
    // under the scheduler's m_chainsMutex
    bool ended = false;
    std::shared_ptr<JobChain> follower; // the chain of the same order given next, waiting for this one
};

class JobScheduler::ChainAwaiter {
public:
    ChainAwaiter(JobScheduler& scheduler, std::shared_ptr<JobChain> chain, ChainOrder* order)
        : m_scheduler(scheduler)
        , m_chain(std::move(chain))
        , m_order(order) {}
    bool await_ready() const noexcept { return m_chain->count == 0; }
    void await_suspend(std::coroutine_handle<> resume) {
        m_chain->resume = resume;
        m_scheduler.startChain(m_chain, m_order);
    }
    void await_resume() const {
        if (m_chain->error) {
            std::rethrow_exception(m_chain->error);
        }
    }

private:
    JobScheduler& m_scheduler;
    std::shared_ptr<JobChain> m_chain;
    ChainOrder* m_order;
};

JobScheduler::JobScheduler(Connection connection, QObject& resumeContext)
    : m_connection(std::move(connection))
    , m_resumeContext(resumeContext)
    , m_worker(std::make_unique<DatabaseWorker>()) {}

JobScheduler::~JobScheduler() {
    m_worker.reset(); // drain the queue while everything it touches still exists
}

void JobScheduler::resume(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(
        &m_resumeContext, [handle] { handle.resume(); }, Qt::QueuedConnection);
}

void JobScheduler::submit(QueuedJob job) {
    m_worker->post([this, job = std::move(job)] {
        try {
            if (job.ticket && job.ticket->dropped()) {
                throw JobDropped();
            }
            runJob(job.body, job.mode);
        } catch (...) {
            job.state->error = std::current_exception();
        }
        resume(job.resume);
    });
}

QCoro::Task<void> JobScheduler::transactionsInTurn(std::size_t count,
                                                   std::function<void(Executor&, std::size_t)> unit,
                                                   bool sharedCommits, ChainOrder* order) {
    ChainAwaiter awaiter(*this, std::make_shared<JobChain>(JobChain{std::move(unit), count, sharedCommits}),
                         order);
    co_await awaiter;
}

void JobScheduler::startChain(std::shared_ptr<JobChain> chain, ChainOrder* order) {
    if (order != nullptr) {
        std::unique_lock lock(m_chainsMutex);
        const std::shared_ptr<JobChain> before = std::exchange(order->m_last, chain);
        if (before && !before->ended) {
            before->follower = std::move(chain); // started where that one ends
            return;
        }
        if (before && before->error) {
            chain->error = before->error;
            lock.unlock();
            endChain(std::move(chain));
            return;
        }
    }
    submitChainUnit(std::move(chain));
}

void JobScheduler::submitChainUnit(std::shared_ptr<JobChain> chain) {
    m_worker->post([this, chain = std::move(chain)]() mutable {
        try {
            const std::size_t index = chain->next;
            runJob([&chain, index](Executor& executor) { chain->unit(executor, index); },
                   chain->sharedCommits ? JobMode::sharedUnit : JobMode::transaction);
            ++chain->next;
        } catch (...) {
            chain->error = std::current_exception();
        }
        if (!chain->error && chain->next < chain->count) {
            submitChainUnit(std::move(chain)); // behind the jobs posted meanwhile
            return;
        }
        endChain(std::move(chain));
    });
}

void JobScheduler::endChain(std::shared_ptr<JobChain> chain) {
    while (chain) {
        std::shared_ptr<JobChain> follower;
        {
            std::lock_guard lock(m_chainsMutex);
            chain->ended = true;
            follower = std::exchange(chain->follower, nullptr);
        }
        resume(chain->resume);
        if (follower && !chain->error) {
            submitChainUnit(std::move(follower));
            return;
        }
        if (follower) {
            follower->error = chain->error; // never run: the chain before it failed
        }
        chain = std::move(follower);
    }
}

void JobScheduler::runJob(const std::function<void(Executor&)>& body, JobMode mode) {
    if (mode != JobMode::sharedUnit) {
        endSharedTransaction(); // whatever waited behind the shared units sees them committed
    }
    if (mode == JobMode::close) {
        m_connection.close();
        return;
    }
    m_connection.withOpen([this, &body, mode](Executor& executor) {
        if (mode == JobMode::transaction) {
            inWriteTransaction(executor, body);
        } else if (mode == JobMode::sharedUnit) {
            runSharedUnit(executor, body);
        } else {
            body(executor);
        }
    });
}

void JobScheduler::runSharedUnit(Executor& executor, const std::function<void(Executor&)>& body) {
    reportFailedSharedCommit();
    if (!m_shared.open) {
        executor.execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_shared.open = true;
        m_shared.units = 0;
        // Once per transaction; a no-op if something else commits it first.
        m_worker->whenIdle(kSharedIdleCommit, [this] { endSharedTransaction(); });
    }
    // No savepoint per unit: it would copy every page the unit touches, which costs about as much as the
    // commits it saves.
    const qint64 changesBefore = executor.connection().totalChanges();
    try {
        body(executor);
    } catch (...) {
        if (executor.connection().totalChanges() == changesBefore) {
            endSharedTransaction(); // nothing of this unit written: the units before it stay
        } else {
            m_shared.open = false; // this unit's writes go, and with them the units not yet committed
            rollbackQuietly(executor);
        }
        m_shared.failedCommit = nullptr; // this unit's error fails the caller either way
        throw;
    }
    if (++m_shared.units == kSharedUnitsPerCommit) {
        endSharedTransaction();
        reportFailedSharedCommit();
    }
}

void JobScheduler::reportFailedSharedCommit() {
    if (m_shared.failedCommit) {
        std::rethrow_exception(std::exchange(m_shared.failedCommit, nullptr));
    }
}

void JobScheduler::endSharedTransaction() {
    if (!m_shared.open) {
        return;
    }
    m_shared.open = false;
    Executor* executor = m_connection.current();
    if (executor == nullptr || !executor->inTransaction()) {
        // SQLite rolled it back with a statement's error (a full disk): that error went to its unit
        m_shared.failedCommit = std::make_exception_ptr(
            DatabaseError("the shared transaction was rolled back before its commit"));
        return;
    }
    try {
        executor->execute(QStringLiteral("COMMIT"));
    } catch (...) {
        m_shared.failedCommit = std::current_exception();
        rollbackQuietly(*executor);
    }
}

void JobScheduler::connectionClosing() {
    if (m_shared.open) {
        m_shared.open = false;
        m_shared.failedCommit = std::make_exception_ptr(
            DatabaseError("the connection closed before the shared units were committed"));
    }
}

} // namespace tavrin
