#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QMutex>
#include <QThreadPool>
#include <memory>
#include <optional>

namespace tavrin {

class PreferencesFile;

// Runs the blocking file work on one background thread, in the order asked. Saves coalesce: a save that
// has not started yet is replaced by a newer snapshot, which already holds every earlier change.
class PreferencesWriter {
public:
    explicit PreferencesWriter(std::unique_ptr<PreferencesFile> file);
    ~PreferencesWriter(); // waits until every save is on disk

    QFuture<QJsonObject> load();
    void save(QJsonObject snapshot);
    // Completes when every save asked before it is on disk (or has failed and been reported).
    QFuture<void> flushed();
    void waitForDone();

private:
    void writePending();

    std::unique_ptr<PreferencesFile> m_file;
    QThreadPool m_pool;
    QMutex m_mutex;
    std::optional<QJsonObject> m_pending;
};

} // namespace tavrin
