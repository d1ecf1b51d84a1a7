#pragma once

#include <QCoroTask>
#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>

namespace tavrin {

// The lock file beside the database held by a synchronization run or a terminal wipe, so that processes
// sharing the database (the kiosk, the operator command line) never run one while another writes. A lock
// left by a process that died is taken over.
class SyncRunLock {
public:
    enum class Outcome { locked, heldElsewhere, failed };

    // `path` empty: beside the default database file.
    explicit SyncRunLock(QString path = {});
    ~SyncRunLock();
    SyncRunLock(const SyncRunLock&) = delete;
    SyncRunLock& operator=(const SyncRunLock&) = delete;

    Outcome tryLock();
    // Waits up to `wait` on a pool thread, so the event loop runs on.
    QCoro::Task<Outcome> lock(std::chrono::milliseconds wait);
    void unlock();
    bool isLocked() const;
    QString path() const { return m_path; }

private:
    Outcome outcome(bool locked) const;

    QString m_path;
    std::unique_ptr<QLockFile> m_file;
};

} // namespace tavrin
