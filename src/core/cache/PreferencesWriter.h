#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QPromise>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

class PreferencesFile;
struct PreferencesRead;

// A change to the stored values: set or remove keys, after emptying the store first when `clearAll` is set.
struct PreferencesEdit {
    bool clearAll = false;
    std::vector<std::pair<QString, std::optional<QJsonValue>>> entries; // none: the key is removed

    void applyTo(QJsonObject& values) const;
};

// Runs the blocking file work on one background thread, in the order asked. A save applies its edits to the
// values in the file as it is at that moment, so keys another process changed meanwhile (a sign-out, a reset,
// a sign-in elsewhere) are kept unless this process changed them itself. Saves coalesce: edits that have not
// been written yet are applied together, in order, in one replacement of the file.
class PreferencesWriter {
public:
    explicit PreferencesWriter(std::unique_ptr<PreferencesFile> file);
    ~PreferencesWriter(); // waits until every save is on disk

    QFuture<PreferencesRead> load();
    // The same for a thread that may block (never one of this writer's): waits for the saves asked before it,
    // then reads (PreferencesFile::loadUnlessUnchanged); with nothing queued it reads at once on the calling
    // thread. (QFuture::result() could run a queued load ahead of earlier saves.)
    PreferencesRead loadBlocking();
    // Completes once this edit has been written with the file's current values: true when it is on disk,
    // false when the write failed or the file it would change could not be read (reported on the debug
    // console; the previous file stays as it was, and the edit is tried again with the next save).
    QFuture<bool> save(PreferencesEdit edit);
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
    std::vector<PreferencesEdit> m_pending;                 // not written yet, oldest first
    std::vector<std::shared_ptr<QPromise<bool>>> m_waiting; // the saves m_pending answers for
    std::vector<PreferencesEdit> m_unwritten;               // edits whose write failed; writer thread only
    std::atomic<bool> m_lastSaveSucceeded = true;
    QMutex m_fileMutex;            // held by every job while it runs, and by a direct read
    std::atomic<int> m_queued = 0; // jobs queued or running
};

} // namespace tavrin
