#pragma once

#include "core/database/DbValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class SqliteConnection;

enum class ConflictRule {
    none,
    replace, // INSERT OR REPLACE / UPDATE OR REPLACE: a conflicting older row is removed
};

// What table operations run on: the open connection, inside or outside a transaction. Lives on the
// database worker; every call blocks that thread and raises DatabaseError on failure. Values always
// travel as bound parameters; table and column names are written as quoted identifiers. `where` and
// `orderBy` are SQL fragments written by the program, never user input.
class Executor {
public:
    explicit Executor(std::unique_ptr<SqliteConnection> connection);
    ~Executor();

    SqliteConnection& connection() { return *m_connection; }

    std::vector<Row> query(const QString& sql, const DbArgs& args = {});
    // Runs one statement to its end (rows, if any, are dropped); the number of rows it changed.
    qint64 execute(const QString& sql, const DbArgs& args = {});
    // The first column of the first row as an integer; none without a row or for a non-integer value.
    std::optional<qint64> queryInteger(const QString& sql, const DbArgs& args = {});
    // The local id (rowid) of the new row.
    qint64 insert(const QString& table, const Row& row, ConflictRule conflict = ConflictRule::none);
    // The number of rows changed; only the columns in `row` are written.
    qint64 update(const QString& table, const Row& row, const QString& where, const DbArgs& whereArgs,
                  ConflictRule conflict = ConflictRule::none);
    // The number of rows deleted; an empty `where` deletes every row.
    qint64 remove(const QString& table, const QString& where = {}, const DbArgs& whereArgs = {});
    std::vector<Row> queryTable(const QString& table, const QString& where = {}, const DbArgs& whereArgs = {},
                                const QString& orderBy = {}, std::optional<qint64> limit = std::nullopt,
                                std::optional<qint64> offset = std::nullopt);

    bool inTransaction() const;

private:
    // The INSERT/UPDATE text for `row`'s column set, built once: a table's rows repeat a few column sets.
    struct ColumnSetKey {
        enum class Kind { insert, update } kind;
        ConflictRule conflict;
        QString table;
        QString where;
        bool operator==(const ColumnSetKey&) const = default;
    };
    struct ColumnSetSql {
        ColumnSetKey key;
        std::vector<QString> columns;
        QString sql;
    };
    static constexpr std::size_t kColumnSetSqlLimit = 32;

    // `head` builds the statement's start, only when the text is not known yet.
    const QString& columnSetSql(const ColumnSetKey& key, const Row& row, const std::function<QString()>& head,
                                QString (*columnsPart)(const Row&));
    // Runs one statement to its end after `bind` has bound its values; the number of rows it changed.
    template <typename Bind> qint64 executeBound(const QString& sql, Bind bind);

    std::unique_ptr<SqliteConnection> m_connection;
    std::vector<ColumnSetSql> m_columnSetSql;
};

} // namespace tavrin
