#include "core/database/Executor.h"

#include "core/database/ArgumentError.h"
#include "core/database/SqlIdentifier.h"
#include "core/database/SqliteConnection.h"

#include <QStringList>

namespace tavrin {

namespace {

QString conflictClause(ConflictRule conflict) {
    return conflict == ConflictRule::replace ? QStringLiteral(" OR REPLACE") : QString();
}

QString whereClause(const QString& where) {
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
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
    QString sql = QStringLiteral("INSERT") + conflictClause(conflict) + QStringLiteral(" INTO ") +
                  quoteIdentifier(table);
    DbArgs args;
    if (row.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList columns;
        QStringList marks;
        args.reserve(row.size());
        for (const auto& [column, value] : row) {
            columns << quoteIdentifier(column);
            marks << QStringLiteral("?");
            args.push_back(value);
        }
        sql += QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    execute(sql, args);
    return m_connection->lastInsertRowId();
}

qint64 Executor::update(const QString& table, const Row& row, const QString& where, const DbArgs& whereArgs,
                        ConflictRule conflict) {
    if (row.empty()) {
        throw ArgumentError("update of " + table.toStdString() + " without any column");
    }
    QStringList assignments;
    DbArgs args;
    args.reserve(row.size() + whereArgs.size());
    for (const auto& [column, value] : row) {
        assignments << quoteIdentifier(column) + QStringLiteral(" = ?");
        args.push_back(value);
    }
    args.insert(args.end(), whereArgs.begin(), whereArgs.end());
    return execute(QStringLiteral("UPDATE") + conflictClause(conflict) + QLatin1Char(' ') +
                       quoteIdentifier(table) + QStringLiteral(" SET ") +
                       assignments.join(QStringLiteral(", ")) + whereClause(where),
                   args);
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
