/*
 * Turns table operations into SQL text with positional parameters and runs it on the one
 * connection it owns. Reads go through query or queryInteger, and writes end in executeBound,
 * which steps the statement to its end and works out the changed-row count. Insert and update take
 * their text from columnSetSql, a small store keyed by operation, conflict rule, table, condition
 * and column order. The order of bound values must match the order of the question marks in that
 * text.
 */
#include "core/database/Executor.h"

#include "core/database/ArgumentError.h"
#include "core/database/SqlIdentifier.h"
#include "core/database/SqliteConnection.h"

#include <QStringList>
#include <algorithm>

namespace tavrin {

namespace {

QString conflictClause(ConflictRule conflict) {
    return conflict == ConflictRule::replace ? QStringLiteral(" OR REPLACE") : QString();
}

// An empty fragment leaves the clause out, so an update without a condition writes every row.
QString whereClause(const QString& where) {
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
}

// Binds the row's values, then `whereArgs`, from index 1.
void bindRow(SqliteStatement& statement, const Row& row, const DbArgs& whereArgs) {
    // The index runs on across both loops: with two columns in the row, the first condition
    // argument is bound at 3. This fits an UPDATE, whose SET marks come before those of WHERE.
    int index = 1;
    for (const auto& entry : row) {
        statement.bind(index++, entry.second);
    }
    for (const DbValue& value : whereArgs) {
        statement.bind(index++, value);
    }
}

} // namespace

Executor::Executor(std::unique_ptr<SqliteConnection> connection)
    : m_connection(std::move(connection)) {}

// Defined here, where SqliteConnection is a complete type; the header only declares it, which is
// not enough for unique_ptr to delete it.
Executor::~Executor() = default;

std::vector<Row> Executor::query(const QString& sql, const DbArgs& args) {
    return m_connection->withStatement(sql, [&args](SqliteStatement& statement) {
        statement.bindAll(args);
        std::vector<Row> rows;
        QStringList names;
        while (statement.step()) {
            // Names are read once, at the first row, and reused for the rest; a result without
            // rows never needs them.
            if (names.isEmpty()) {
                for (int i = 0; i < statement.columnCount(); ++i) {
                    names << statement.columnName(i);
                }
            }
            Row row;
            for (int i = 0; i < names.size(); ++i) {
                // When two result columns share a name, emplace ignores the later one, so the row
                // can be shorter than the result.
                row.emplace(names[i], statement.column(i));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

template <typename Bind> qint64 Executor::executeBound(const QString& sql, Bind bind) {
    const qint64 totalBefore = m_connection->totalChanges();
    m_connection->withStatement(sql, [&bind](SqliteStatement& statement) {
        bind(statement);
        while (statement.step()) {
        }
    });
    // changes() keeps the count of the last data change, so report it only when this statement made one
    return m_connection->totalChanges() != totalBefore ? m_connection->changes() : 0;
}

qint64 Executor::execute(const QString& sql, const DbArgs& args) {
    return executeBound(sql, [&args](SqliteStatement& statement) { statement.bindAll(args); });
}

std::optional<qint64> Executor::queryInteger(const QString& sql, const DbArgs& args) {
    return m_connection->withStatement(sql, [&args](SqliteStatement& statement) -> std::optional<qint64> {
        statement.bindAll(args);
        // Only the first row is stepped to; any others are left unread.
        if (!statement.step()) {
            return std::nullopt;
        }
        return dbValueToInteger(statement.column(0));
    });
}

qint64 Executor::insert(const QString& table, const Row& row, ConflictRule conflict) {
    const auto head = [&table, conflict] {
        return QStringLiteral("INSERT") + conflictClause(conflict) + QStringLiteral(" INTO ") +
               quoteIdentifier(table);
    };
    if (row.empty()) {
        // SQLite has no form of INSERT with an empty column list, so a row without columns needs
        // this statement.
        execute(head() + QStringLiteral(" DEFAULT VALUES"));
        return m_connection->lastInsertRowId();
    }
    // The condition is left empty, so columnSetSql appends no WHERE clause to an INSERT.
    const ColumnSetKey key{ColumnSetKey::Kind::insert, conflict, table, {}};
    const QString& sql = columnSetSql(key, row, head, [](const Row& columnsOf) {
        QStringList columns;
        QStringList marks;
        for (const auto& entry : columnsOf) {
            columns << quoteIdentifier(entry.first);
            marks << QStringLiteral("?");
        }
        return QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');
    });
    executeBound(sql, [&row](SqliteStatement& statement) { bindRow(statement, row, {}); });
    return m_connection->lastInsertRowId();
}

qint64 Executor::update(const QString& table, const Row& row, const QString& where, const DbArgs& whereArgs,
                        ConflictRule conflict) {
    // Without columns the SET list would be empty and the SQL invalid, so this stops before any
    // statement is prepared.
    if (row.empty()) {
        throw ArgumentError("update of " + table.toStdString() + " without any column");
    }
    const auto head = [&table, conflict] {
        return QStringLiteral("UPDATE") + conflictClause(conflict) + QLatin1Char(' ') +
               quoteIdentifier(table) + QStringLiteral(" SET ");
    };
    // The condition text is part of the key, but its arguments are not: "id = ?" shares one entry
    // for all ids. A condition with values written into it would take a new entry for each value.
    const ColumnSetKey key{ColumnSetKey::Kind::update, conflict, table, where};
    const QString& sql = columnSetSql(key, row, head, [](const Row& columnsOf) {
        QStringList assignments;
        for (const auto& entry : columnsOf) {
            assignments << quoteIdentifier(entry.first) + QStringLiteral(" = ?");
        }
        return assignments.join(QStringLiteral(", "));
    });
    return executeBound(
        sql, [&row, &whereArgs](SqliteStatement& statement) { bindRow(statement, row, whereArgs); });
}

// Looks for stored text with the same key and columns, and builds and stores it when there is
// none. The reference points into m_columnSetSql, so it holds only until a later call adds an
// entry or clears the store; callers run the statement straight away.
const QString& Executor::columnSetSql(const ColumnSetKey& key, const Row& row,
                                      const std::function<QString()>& head,
                                      QString (*columnsPart)(const Row&)) {
    const auto sameColumns = [&row](const std::vector<QString>& columns) {
        // Order counts as well as names, because values are bound by position: rows (a, b) and (b,
        // a) get separate entries. The four-iterator form also rejects lists of different lengths.
        return std::equal(columns.begin(), columns.end(), row.begin(), row.end(),
                          [](const QString& column, const auto& entry) { return column == entry.first; });
    };
    for (const ColumnSetSql& known : m_columnSetSql) {
        if (known.key == key && sameColumns(known.columns)) {
            return known.sql;
        }
    }
    // At 32 entries the whole store is emptied before the next is added, which keeps the linear
    // search short; dropped texts are rebuilt when next needed.
    if (m_columnSetSql.size() >= kColumnSetSqlLimit) {
        m_columnSetSql.clear();
    }
    std::vector<QString> columns;
    columns.reserve(row.size());
    for (const auto& entry : row) {
        columns.push_back(entry.first);
    }
    m_columnSetSql.push_back({key, std::move(columns), head() + columnsPart(row) + whereClause(key.where)});
    return m_columnSetSql.back().sql;
}

qint64 Executor::remove(const QString& table, const QString& where, const DbArgs& whereArgs) {
    return execute(QStringLiteral("DELETE FROM ") + quoteIdentifier(table) + whereClause(where), whereArgs);
}

std::vector<Row> Executor::queryTable(const QString& table, const QString& where, const DbArgs& whereArgs,
                                      const QString& orderBy, std::optional<qint64> limit,
                                      std::optional<qint64> offset) {
    QString sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(table) + whereClause(where);
    // The condition's arguments come first, then limit, then offset, as their marks appear in the
    // text.
    DbArgs args = whereArgs;
    if (!orderBy.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    }
    if (limit || offset) {
        sql += QStringLiteral(" LIMIT ?");
        // SQLite accepts OFFSET only after LIMIT, and a negative limit means no limit. With only
        // an offset of 20, the statement ends in "LIMIT ? OFFSET ?" with -1 and 20 bound.
        args.push_back(limit.value_or(-1));
    }
    if (offset) {
        sql += QStringLiteral(" OFFSET ?");
        args.push_back(*offset);
    }
    return query(sql, args);
}

bool Executor::inTransaction() const {
    return m_connection->inTransaction();
}

} // namespace tavrin
