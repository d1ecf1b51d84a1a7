#include "core/database/BarcodeIndexBuilder.h"

#include "core/database/BarcodeIndex.h"
#include "core/database/Executor.h"
#include "core/database/SqliteConnection.h"
#include "core/database/Transactions.h"

#include <QDebug>
#include <chrono>
#include <memory>
#include <sqlite3.h>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace tavrin {

namespace {

// As long as the kiosk's own connection waits for another process's write lock.
constexpr int kBusyTimeoutMs = 15000;
// A pause between chunks, so that a waiting writer gets the lock before the next chunk takes it.
constexpr auto kPauseBetweenChunks = std::chrono::milliseconds(2);

// The lowest share of a busy core, yet never none: an interrupted audit still ends at once when the
// process exits.
void lowerThisThreadsPriority() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 19); // on Linux, per thread
#elif defined(_WIN32)
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#endif
}

} // namespace

BarcodeIndexBuilder::~BarcodeIndexBuilder() {
    m_stop = true; // ends a statement under way too: a one-shot process does not wait for an audit
    wait();
}

void BarcodeIndexBuilder::start(QString databasePath, qint64 chunkRows, Mode mode) {
    std::lock_guard lock(m_threadMutex);
    if (m_running) {
        return;
    }
    if (m_thread.joinable()) {
        m_thread.join(); // the previous run has ended: release its thread
    }
    m_running = true;
    m_stop = false;
    m_thread = std::thread([this, path = std::move(databasePath), chunkRows, mode] {
        run(path, chunkRows, mode);
        m_running = false;
    });
}

void BarcodeIndexBuilder::wait() {
    std::lock_guard lock(m_threadMutex);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void BarcodeIndexBuilder::run(const QString& databasePath, qint64 chunkRows, Mode mode) {
    try {
        // Never creates the database: one put aside meanwhile is the worker's to create again.
        Executor executor(
            std::make_unique<SqliteConnection>(databasePath, SqliteConnection::Open::existingOnly));
        executor.connection().setBusyTimeout(kBusyTimeoutMs);
        sqlite3_progress_handler(
            executor.connection().handle(), 1000,
            [](void* stop) { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; }, &m_stop);
        BarcodeIndex index;
        index.setChunkRows(chunkRows);
        if (!index.attachForBuilding(executor)) {
            return;
        }
        bool complete = false;
        if (mode == Mode::auditThenBuild) {
            // On a thread of the lowest priority: the audit must not take a core from the lookups.
            std::exception_ptr failure;
            std::thread auditing([&] {
                lowerThisThreadsPriority();
                try {
                    inReadTransaction(executor,
                                      [&index, &complete](Executor& e) { complete = index.audit(e); });
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            auditing.join();
            if (failure) {
                std::rethrow_exception(failure);
            }
        }
        while (!complete && !m_stop) {
            inWriteTransaction(executor, [&index, &complete](Executor& e) { complete = index.buildStep(e); });
            if (!complete) {
                std::this_thread::sleep_for(kPauseBetweenChunks);
            }
        }
    } catch (const std::exception& error) {
        if (m_stop) {
            return; // interrupted on the way out
        }
        // lookups stay right on the literal queries; the next lookup that finds the index stale tries again
        qDebug().noquote() << QStringLiteral("[DatabaseManager] Barkod dizini oluşturulamadı: ") +
                                  QString::fromUtf8(error.what());
    }
}

} // namespace tavrin
