#pragma once

#include "core/database/SqliteStatement.h"

#include <QHash>
#include <QString>
#include <memory>

struct sqlite3;

namespace tavrin {

// One open SQLite connection with a cache of prepared statements. Used by one thread at a time (the
// database worker), so it is opened without SQLite's own mutex.
class SqliteConnection {
public:
    // Loads the library and proves it works with an in-memory open and close; harmless to repeat.
    static void ensureLibraryLoaded();

    enum class Open { createIfMissing, existingOnly };
    // DatabaseError when the file cannot be opened (or, with existingOnly, does not exist).
    explicit SqliteConnection(const QString& path, Open open = Open::createIfMissing);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs `use` with the prepared statement for `sql` (cached), which is reset afterwards in every case.
    template <typename F> decltype(auto) withStatement(const QString& sql, F&& use);

    qint64 changes() const;
    qint64 totalChanges() const;
    qint64 lastInsertRowId() const;
    bool inTransaction() const;
    // How long a statement waits for another connection's lock before failing with SQLITE_BUSY.
    void setBusyTimeout(int milliseconds);
    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // Hands out a statement for the length of its scope.
    class Lease {
    public:
        Lease(SqliteConnection& connection, const QString& sql);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqliteStatement& statement() { return *m_statement; }

    private:
        SqliteStatement* m_statement;
        std::unique_ptr<SqliteStatement> m_uncached; // when the cached one is busy (re-entrant use)
    };

private:
    SqliteStatement* cached(const QString& sql);

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, std::shared_ptr<SqliteStatement>> m_cache;
};

template <typename F> decltype(auto) SqliteConnection::withStatement(const QString& sql, F&& use) {
    Lease lease(*this, sql);
    return use(lease.statement());
}

} // namespace tavrin
