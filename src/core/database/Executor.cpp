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

QString whereClause(const QString& where) {
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
}

DbArgs valuesOf(const Row& row, const DbArgs& whereArgs) {
    DbArgs args;
    args.reserve(row.size() + whereArgs.size());
    for (const auto& entry : row) {
        args.push_back(entry.second);
    }
    args.insert(args.end(), whereArgs.begin(), whereArgs.end());
    return args;
}

} // namespace

Executor::Executor(std::unique_ptr<SqliteConnection> connection)
    : m_connection(std::move(connection)) {}

Executor::~Executor() = default;

std::vector<Row> Executor::query(const QString& sql, const DbArgs& args) {
    return m_connection->withStatement(sql, [&args](SqliteStatement& statement) {
        statement.bindAll(args);
        std::vector<Row> rows;
        QStringList names;
        while (statement.step()) {
            if (names.isEmpty()) {
                for (int i = 0; i < statement.columnCount(); ++i) {
                    names << statement.columnName(i);
                }
            }
            Row row;
            for (int i = 0; i < names.size(); ++i) {
                row.emplace(names[i], statement.column(i));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

qint64 Executor::execute(const QString& sql, const DbArgs& args) {
    const qint64 totalBefore = m_connection->totalChanges();
    m_connection->withStatement(sql, [&args](SqliteStatement& statement) {
        statement.bindAll(args);
        while (statement.step()) {
        }
    });
    // changes() keeps the count of the last data change, so report it only when this statement made one
    return m_connection->totalChanges() != totalBefore ? m_connection->changes() : 0;
}

qint64 Executor::insert(const QString& table, const Row& row, ConflictRule conflict) {
    const QString head = QStringLiteral("INSERT") + conflictClause(conflict) + QStringLiteral(" INTO ") +
                         quoteIdentifier(table);
    if (row.empty()) {
        execute(head + QStringLiteral(" DEFAULT VALUES"));
        return m_connection->lastInsertRowId();
    }
    const QString& sql = columnSetSql(head, {}, row, [](const Row& columnsOf) {
        QStringList columns;
        QStringList marks;
        for (const auto& entry : columnsOf) {
            columns << quoteIdentifier(entry.first);
            marks << QStringLiteral("?");
        }
        return QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');
    });
    execute(sql, valuesOf(row, {}));
    return m_connection->lastInsertRowId();
}

qint64 Executor::update(const QString& table, const Row& row, const QString& where, const DbArgs& whereArgs,
                        ConflictRule conflict) {
    if (row.empty()) {
        throw ArgumentError("update of " + table.toStdString() + " without any column");
    }
    const QString head = QStringLiteral("UPDATE") + conflictClause(conflict) + QLatin1Char(' ') +
                         quoteIdentifier(table) + QStringLiteral(" SET ");
    const QString& sql = columnSetSql(head, whereClause(where), row, [](const Row& columnsOf) {
        QStringList assignments;
        for (const auto& entry : columnsOf) {
            assignments << quoteIdentifier(entry.first) + QStringLiteral(" = ?");
        }
        return assignments.join(QStringLiteral(", "));
    });
    return execute(sql, valuesOf(row, whereArgs));
}

const QString& Executor::columnSetSql(const QString& head, const QString& tail, const Row& row,
                                      QString (*columnsPart)(const Row&)) {
    const auto sameColumns = [&row](const std::vector<QString>& columns) {
        return std::equal(columns.begin(), columns.end(), row.begin(), row.end(),
                          [](const QString& column, const auto& entry) { return column == entry.first; });
    };
    for (const ColumnSetSql& known : m_columnSetSql) {
        if (known.head == head && known.tail == tail && sameColumns(known.columns)) {
            return known.sql;
        }
    }
    if (m_columnSetSql.size() >= kColumnSetSqlLimit) {
        m_columnSetSql.clear();
    }
    std::vector<QString> columns;
    columns.reserve(row.size());
    for (const auto& entry : row) {
        columns.push_back(entry.first);
    }
    m_columnSetSql.push_back({head, tail, std::move(columns), head + columnsPart(row) + tail});
    return m_columnSetSql.back().sql;
}

qint64 Executor::remove(const QString& table, const QString& where, const DbArgs& whereArgs) {
    return execute(QStringLiteral("DELETE FROM ") + quoteIdentifier(table) + whereClause(where), whereArgs);
}

std::vector<Row> Executor::queryTable(const QString& table, const QString& where, const DbArgs& whereArgs,
                                      const QString& orderBy, std::optional<qint64> limit,
                                      std::optional<qint64> offset) {
    QString sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(table) + whereClause(where);
    DbArgs args = whereArgs;
    if (!orderBy.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    }
    if (limit || offset) {
        sql += QStringLiteral(" LIMIT ?");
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
