#pragma once

#include <QString>
#include <functional>

namespace tavrin {

// The lock file beside the database ("<db>.sync.lock", a QLockFile) that processes sharing the database hold
// while they synchronize or wipe it, and while they move its files aside: another process may have them open
// (POSIX keeps an unlinked file for it for good; removing another connection's -wal/-shm is a known way to
// corrupt SQLite). Holds of this process are counted, so work that already holds it (a run that meets a
// damaged file) does not wait for itself.
class DatabaseFileLock {
public:
    static QString pathFor(const QString& databasePath);
    // Called by whoever takes or releases the lock file in this process.
    static void noteHeld(const QString& lockPath, bool held);
    // Runs `action` while the lock is held, by this process already or taken now without waiting; false,
    // without running it, when another process holds it.
    static bool whileHeld(const QString& databasePath, const std::function<void()>& action);
};

} // namespace tavrin
