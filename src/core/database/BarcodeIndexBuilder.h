#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tavrin {

// Audits and rebuilds the barcode index on a connection and thread of its own, so lookups and writes on the
// database worker go on meanwhile. The audit compares the index with the rows' lists in one pass; a build
// goes chunk by chunk, each chunk in its own write transaction (lookups run the literal queries until it is
// complete). The build state lives in the index file, so a build interrupted here or in another process is
// continued, not started over.
class BarcodeIndexBuilder {
public:
    BarcodeIndexBuilder() = default;
    ~BarcodeIndexBuilder(); // stops after the current chunk and waits
    BarcodeIndexBuilder(const BarcodeIndexBuilder&) = delete;
    BarcodeIndexBuilder& operator=(const BarcodeIndexBuilder&) = delete;

    enum class Mode {
        build,          // complete the index
        auditThenBuild, // only when the audit finds it stale
    };
    // Starts on the index of `databasePath` unless a run is going on.
    void start(QString databasePath, qint64 chunkRows, Mode mode);
    bool isRunning() const { return m_running; }
    // Until the build in progress, if any, has ended.
    void wait();

private:
    void run(const QString& databasePath, qint64 chunkRows, Mode mode);

    std::mutex m_threadMutex; // start and wait come from the UI thread and the database worker
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
};

} // namespace tavrin
