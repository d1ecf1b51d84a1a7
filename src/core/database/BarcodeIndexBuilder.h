#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace tavrin {

// Rebuilds the barcode index on a connection and thread of its own, chunk by chunk, each chunk in its own
// write transaction, so lookups and writes on the database worker go on meanwhile (lookups on the literal
// queries until the index is complete). The build state lives in the index file, so a build interrupted
// here or in another process is continued, not started over.
class BarcodeIndexBuilder {
public:
    BarcodeIndexBuilder() = default;
    ~BarcodeIndexBuilder(); // stops after the current chunk and waits
    BarcodeIndexBuilder(const BarcodeIndexBuilder&) = delete;
    BarcodeIndexBuilder& operator=(const BarcodeIndexBuilder&) = delete;

    // Starts a build of the index of `databasePath` unless one is running.
    void start(QString databasePath, qint64 chunkRows);
    bool isRunning() const { return m_running; }
    // Until the build in progress, if any, has ended.
    void wait();

private:
    void build(const QString& databasePath, qint64 chunkRows);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
};

} // namespace tavrin
