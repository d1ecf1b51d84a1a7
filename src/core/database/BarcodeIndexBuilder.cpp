#include "core/database/BarcodeIndexBuilder.h"

#include "core/database/BarcodeIndex.h"
#include "core/database/Executor.h"
#include "core/database/SqliteConnection.h"
#include "core/database/Transactions.h"

#include <QDebug>
#include <chrono>
#include <memory>

namespace tavrin {

namespace {

// As long as the kiosk's own connection waits for another process's write lock.
constexpr int kBusyTimeoutMs = 15000;
// A pause between chunks, so that a waiting writer gets the lock before the next chunk takes it.
constexpr auto kPauseBetweenChunks = std::chrono::milliseconds(2);

} // namespace

BarcodeIndexBuilder::~BarcodeIndexBuilder() {
    m_stop = true;
    wait();
}

void BarcodeIndexBuilder::start(QString databasePath, qint64 chunkRows) {
    if (m_running) {
        return;
    }
    wait(); // the previous build has ended: release its thread
    m_running = true;
    m_stop = false;
    m_thread = std::thread([this, path = std::move(databasePath), chunkRows] {
        build(path, chunkRows);
        m_running = false;
    });
}

void BarcodeIndexBuilder::wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void BarcodeIndexBuilder::build(const QString& databasePath, qint64 chunkRows) {
    try {
        Executor executor(std::make_unique<SqliteConnection>(databasePath));
        executor.connection().setBusyTimeout(kBusyTimeoutMs);
        BarcodeIndex index;
        index.setChunkRows(chunkRows);
        if (!index.attachForBuilding(executor)) {
            return;
        }
        bool complete = false;
        while (!complete && !m_stop) {
            inWriteTransaction(executor, [&index, &complete](Executor& e) { complete = index.buildStep(e); });
            if (!complete) {
                std::this_thread::sleep_for(kPauseBetweenChunks);
            }
        }
    } catch (const std::exception& error) {
        // lookups stay right on the literal queries; the next lookup that finds the index stale tries again
        qDebug().noquote() << QStringLiteral("[DatabaseManager] Barkod dizini oluşturulamadı: ") +
                                  QString::fromUtf8(error.what());
    }
}

} // namespace tavrin
