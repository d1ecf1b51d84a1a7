#pragma once

#include "core/database/DatabaseFileCheck.h"
#include "core/database/DatabaseJob.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class DatabaseWorker;

// The lookups' own connection to the database file, on a thread of its own, so a scan never waits behind
// the write connection's jobs (a run's units, a table browser's search): the database is in WAL mode, where
// a reader waits for no writer and sees what was committed when its read began. It only reads.
//
// The write connection stays in charge of the file: until it has opened it once (schema made and checked,
// damage dealt with), and whenever this connection cannot open or meets damage, the job goes to `writes`
// instead, whose recovery decides and reports. It opens again when the write connection opened a file
// anew, or when another process replaced the file at the path.
class LookupConnection final : public JobQueue {
public:
    // `writerOpens` counts the write connection's opens; 0 until the first.
    LookupConnection(std::function<QString()> path, const std::atomic<quint64>& writerOpens, JobQueue& writes,
                     QObject& resumeContext);
    ~LookupConnection(); // runs the jobs already queued, then closes
    LookupConnection(const LookupConnection&) = delete;
    LookupConnection& operator=(const LookupConnection&) = delete;

    // Plain jobs and closing only.
    void submit(QueuedJob job) override;
    // From another thread: closes the connection once the job running now has ended, and returns then. The
    // write connection calls it before it moves the file aside: a connection that closes after its file was
    // renamed would remove the log now at that name, the new file's.
    void closeAndWait();

private:
    void run(QueuedJob& job);
    // The open connection, opened first when needed; none when the job belongs to the write connection.
    Executor* current();

    std::function<QString()> m_path;
    const std::atomic<quint64>& m_writerOpens;
    JobQueue& m_writes;
    QObject& m_resumeContext;
    // worker-thread state
    std::unique_ptr<Executor> m_executor;
    quint64 m_openedAfter = 0; // the writer's opens when this connection opened
    std::optional<FileIdentity> m_openedFile;
    std::unique_ptr<DatabaseWorker> m_worker; // last: stops before the rest goes away
};

} // namespace tavrin
