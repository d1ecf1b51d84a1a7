#pragma once

// Checks that tell a damaged database file from a healthy one, and the move that puts a damaged file aside
// so the terminal can start again with an empty catalogue (and a full download) instead of failing forever.

#include <QString>
#include <optional>
#include <utility>

namespace tavrin {

class Executor;
class SqliteConnection;

// True for SQLite result codes that mean the file itself is unusable (not a database, corrupt pages). Every
// other failure (I/O errors, a full disk, a file that cannot be opened, no memory, a lock held elsewhere)
// passes: it ends the job that met it and leaves the file where it is.
bool isDamageCode(int sqliteCode);

// What a failure that is not damage means, in Turkish, for the operator ("disk dolu"); empty when SQLite's
// own message says it better.
QString failureReason(int sqliteCode);

// True when the file's header promises more pages than the file holds and no write-ahead log could hold
// them: the file was cut short. An empty file is not damaged (it is created). Reads through the
// connection's own file, so a read that fails raises DatabaseError with its I/O code instead of passing for
// a short file.
bool looksTruncated(SqliteConnection& connection);

// A damage code met while a job ran may come from a read that failed on the way (SQLite turns some of those
// into SQLITE_CORRUPT): true only when a fresh connection's quick_check reads the file and finds it damaged.
bool damageConfirmed(const QString& path);

// Throws DatabaseError with SQLITE_CORRUPT when the four tables are missing or their columns differ from
// the schema this program creates.
void verifySchema(Executor& executor);

// Renames the file and its -wal/-shm companions to "<name>.broken-<time>", while holding the lock file
// beside the database (DatabaseFileLock); the new name of the main file. DatabaseError with SQLITE_BUSY when
// another process holds the lock (the file stays; the next open tries again).
QString moveDatabaseAside(const QString& path);

// Which file a path names (device and file number): a connection whose file was replaced by another
// process (moved aside, a new one made) sees a different identity at its path and opens again.
using FileIdentity = std::pair<quint64, quint64>;
std::optional<FileIdentity> fileIdentity(const QString& path);

} // namespace tavrin
