#include "core/database/LookupConnection.h"

#include "core/database/DatabaseError.h"
#include "core/database/DatabaseWorker.h"
#include "core/database/JobGroup.h"
#include "core/database/SqliteConnection.h"

#include <QDebug>
#include <future>

namespace tavrin {

namespace {

// As long as the write connection's: a writer's checkpoint or a schema change may hold a lock briefly.
constexpr int kBusyTimeoutMs = 15000;

} // namespace

LookupConnection::LookupConnection(std::function<QString()> path, const std::atomic<quint64>& writerOpens,
                                   JobQueue& writes, QObject& resumeContext)
    : m_path(std::move(path))
    , m_writerOpens(writerOpens)
    , m_writes(writes)
    , m_resumeContext(resumeContext)
    , m_worker(std::make_unique<DatabaseWorker>()) {}

LookupConnection::~LookupConnection() {
    m_worker.reset(); // drain the queue while everything it touches still exists
}

void LookupConnection::submit(QueuedJob job) {
    m_worker->post([this, job = std::move(job)]() mutable { run(job); });
}

void LookupConnection::closeAndWait() {
    std::promise<void> closed;
    m_worker->post([this, &closed] {
        m_executor.reset();
        closed.set_value();
    });
    closed.get_future().wait();
}

void LookupConnection::run(QueuedJob& job) {
    try {
        if (job.ticket && job.ticket->dropped()) {
            throw JobDropped();
        }
        if (job.mode == JobMode::close) {
            m_executor.reset();
        } else if (Executor* executor = current()) {
            job.body(*executor);
        } else {
            m_writes.submit(std::move(job));
            return;
        }
    } catch (const DatabaseError& error) {
        if (isDamageCode(error.code())) {
            // Reads only: the write connection can run it again, and its recovery decides what the damage is.
            m_executor.reset();
            m_writes.submit(std::move(job));
            return;
        }
        job.state->error = std::current_exception();
    } catch (...) {
        job.state->error = std::current_exception();
    }
    QMetaObject::invokeMethod(
        &m_resumeContext, [resume = job.resume] { resume.resume(); }, Qt::QueuedConnection);
}

Executor* LookupConnection::current() {
    const quint64 writerOpens = m_writerOpens.load(std::memory_order_acquire);
    if (writerOpens == 0) {
        return nullptr;
    }
    const QString path = m_path();
    if (m_executor && (m_openedAfter != writerOpens || fileIdentity(path) != m_openedFile)) {
        m_executor.reset(); // a file this process or another one made anew
    }
    if (m_executor) {
        return m_executor.get();
    }
    try {
        auto executor = std::make_unique<Executor>(
            std::make_unique<SqliteConnection>(path, SqliteConnection::Open::existingOnly));
        executor->connection().setBusyTimeout(kBusyTimeoutMs);
        executor->execute(QStringLiteral("PRAGMA query_only = ON"));
        executor->execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        m_openedFile = fileIdentity(path);
        m_openedAfter = writerOpens;
        m_executor = std::move(executor);
    } catch (const DatabaseError& error) {
        qDebug().noquote() << QStringLiteral("[LookupConnection] Okuma bağlantısı açılamadı: ") +
                                  QString::fromUtf8(error.what());
        return nullptr; // the write connection opens, or says why it cannot
    }
    return m_executor.get();
}

} // namespace tavrin
