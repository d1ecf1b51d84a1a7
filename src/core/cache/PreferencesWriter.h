#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QMutex>
#include <QPromise>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class PreferencesFile;

// Runs the blocking file work on one background thread, in the order asked. Saves coalesce: a save that
// has not started yet is replaced by a newer snapshot, which already holds every earlier change.
class PreferencesWriter {
public:
    explicit PreferencesWriter(std::unique_ptr<PreferencesFile> file);
    ~PreferencesWriter(); // waits until every save is on disk

    QFuture<QJsonObject> load();
    // The same for a thread that may block (never one of this writer's): waits for the saves asked before it,
    // then reads (PreferencesFile::loadUnlessUnchanged); with nothing queued it reads at once on the calling
    // thread. (QFuture::result() could run a queued load ahead of earlier saves.)
    QJsonObject loadBlocking();
    // Completes once this snapshot, or a newer one, has been written: true when it is on disk, false when the
    // write failed (reported on the debug console; the previous file stays as it was).
    QFuture<bool> save(QJsonObject snapshot);
    // Completes when every save asked before it has been written or has failed: true when the latest snapshot
    // is on disk (no save asked counts as on disk).
    QFuture<bool> flushed();
    void waitForDone();

private:
    // Queues `job` on the thread; it runs holding the file lock.
    void enqueue(std::function<void()> job);
    void writePending();

    std::unique_ptr<PreferencesFile> m_file;
    QThreadPool m_pool;
    QMutex m_mutex;
    std::optional<QJsonObject> m_pending;
    std::vector<std::shared_ptr<QPromise<bool>>> m_waiting; // the saves m_pending answers for
    std::atomic<bool> m_lastSaveSucceeded = true;
    QMutex m_fileMutex;            // held by every job while it runs, and by a direct read
    std::atomic<int> m_queued = 0; // jobs queued or running
};

} // namespace tavrin
