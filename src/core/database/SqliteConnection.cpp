/*
 * Opens a database file through the CheckedReadVfs and lends out prepared statements keyed by
 * their SQL text. A Lease asks the cache first and prepares a private statement when the cached
 * one is busy; it marks the statement in use for its scope and resets it at the end. That in-use
 * flag is what keeps both eviction and nested calls away from a statement still being read.
 */
#include "core/database/SqliteConnection.h"

#include "core/database/CheckedReadVfs.h"
#include "core/database/DatabaseError.h"

#include <sqlite3.h>

namespace tavrin {

namespace {

// Generated statements differ by their column sets and IN-list lengths; beyond this many the idle ones
// are dropped and prepared again on demand.
constexpr qsizetype kCacheLimit = 200;

} // namespace

// The static initialiser runs once per process and has to come before sqlite3_initialize, after
// which SQLite refuses this configuration.
void SqliteConnection::ensureLibraryLoaded() {
    static const bool configured = [] {
        // Nothing here reads SQLite's memory statistics, and keeping them takes a process-wide lock at every
        // allocation. Refused (harmlessly) when the library was initialised already.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    CheckedReadVfs::registerOnce();
    int rc = sqlite3_initialize();
    if (rc != SQLITE_OK) {
        throwSqliteError(nullptr, rc);
    }
    sqlite3* probe = nullptr;
    rc = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    // Closed before rc is checked, because a failed open can still hand back a handle.
    sqlite3_close(probe);
    if (rc != SQLITE_OK) {
        throwSqliteError(nullptr, rc);
    }
}

SqliteConnection::SqliteConnection(const QString& path, Open open)
    : m_path(path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                      (open == Open::createIfMissing ? SQLITE_OPEN_CREATE : 0);
    CheckedReadVfs::registerOnce();
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, CheckedReadVfs::kName);
    if (rc != SQLITE_OK) {
        // Copied into a std::string before the close, since the message belongs to the handle. A
        // throwing constructor gets no destructor call, so the handle is closed here.
        const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        throw DatabaseError(message + ": " + path.toStdString(), rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteConnection::~SqliteConnection() {
    m_cache.clear(); // statements first: close needs them finalized
    sqlite3_close(m_db);
}

qint64 SqliteConnection::changes() const {
    return sqlite3_changes64(m_db);
}
qint64 SqliteConnection::totalChanges() const {
    return sqlite3_total_changes64(m_db);
}
qint64 SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}
void SqliteConnection::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(m_db, milliseconds);
}
// SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, including a
// rollback it does itself.
bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(m_db) == 0;
}

// Null means the statement for this SQL is already leased, and Lease then prepares its own.
SqliteStatement* SqliteConnection::cached(const QString& sql) {
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        return it.value()->inUse() ? nullptr : it.value().get();
    }
    if (m_cache.size() >= kCacheLimit) {
        // Leases hold raw pointers into the cache, so busy entries must stay, even if that leaves
        // it above the limit.
        m_cache.removeIf([](const auto& entry) { return !entry.value()->inUse(); });
    }
    auto statement = std::make_shared<SqliteStatement>(m_db, sql);
    m_cache.insert(sql, statement);
    return statement.get();
}

SqliteConnection::Lease::Lease(SqliteConnection& connection, const QString& sql)
    : m_statement(connection.cached(sql)) {
    if (m_statement == nullptr) {
        m_uncached = std::make_unique<SqliteStatement>(connection.m_db, sql);
        m_statement = m_uncached.get();
    }
    m_statement->setInUse(true);
}

// Also runs when the caller's function throws. m_uncached is destroyed after this body, so
// m_statement is still valid here.
SqliteConnection::Lease::~Lease() {
    m_statement->reset();
    m_statement->setInUse(false);
}

} // namespace tavrin
