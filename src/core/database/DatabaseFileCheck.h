#pragma once

// Checks that tell a damaged database file from a healthy one, and the move that puts a damaged file aside
// so the terminal can start again with an empty catalogue (and a full download) instead of failing forever.

#include <QString>

namespace tavrin {

class Executor;

// True for SQLite result codes that mean the file itself is unusable (not a database, corrupt pages).
bool isDamageCode(int sqliteCode);

// True when the file's header promises more pages than the file holds and no write-ahead log could hold
// them: the file was cut short. A missing or empty file is not damaged (it is created).
bool looksTruncated(const QString& path);

// Throws DatabaseError with SQLITE_CORRUPT when the four tables are missing or their columns differ from
// the schema this program creates.
void verifySchema(Executor& executor);

// Renames the file and its -wal/-shm companions to "<name>.broken-<time>"; the new name of the main file.
QString moveDatabaseAside(const QString& path);

} // namespace tavrin
