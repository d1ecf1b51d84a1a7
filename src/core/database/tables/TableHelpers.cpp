/*
 * Builds the SQL that table classes share: creating a table with its indexes, finding a first
 * match, searching by barcode, and writing a row as an update or an insert. Values travel as bound
 * parameters and table names are quoted, but column definitions, conditions and the barcode
 * search's column names enter the SQL as plain text, so they have to come from code and not from
 * data.
 */
#include "core/database/tables/TableHelpers.h"

#include "core/database/Executor.h"
#include "core/database/SqlIdentifier.h"

#include <QHash>
#include <QStringList>

namespace tavrin {

void createTableWithIndexes(Executor& executor, const QString& table, const QString& columnDefinitions,
                            std::initializer_list<IndexDefinition> indexes) {
    // A table that already exists is left as it is: a column added to the definitions does not
    // reach it.
    executor.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quoteIdentifier(table), columnDefinitions));
    for (const IndexDefinition& index : indexes) {
        executor.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                             .arg(quoteIdentifier(QLatin1String(index.name)), quoteIdentifier(table),
                                  quoteIdentifier(QLatin1String(index.column))));
    }
}

std::optional<Row> findFirstRow(Executor& executor, const QString& table, const QString& where,
                                const DbArgs& args) {
    auto rows = executor.queryTable(table, where, args, {}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

std::optional<Row> findFirstByBarcode(Executor& executor, const QString& table,
                                      std::initializer_list<const char*> equalColumns,
                                      std::initializer_list<const char*> listColumns,
                                      const QString& barcode) {
    const QString b = barcode.trimmed();
    if (b.isEmpty()) {
        return std::nullopt;
    }
    QStringList conditions;
    DbArgs args;
    for (const char* column : equalColumns) {
        conditions << QLatin1String(column) + QStringLiteral(" = ?");
        args.push_back(b);
    }
    // A scanned "%" or "_" is a character of the barcode, not a wildcard: only the patterns' own ones are.
    // The escape character goes right before the character it escapes, so removing spaces keeps the pairs.
    QString literal = b;
    // The backslash has to be doubled first; done last, it would also double the ones put before
    // "%" and "_". "5_0" becomes "5\_0".
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // For 869 these are "869,%", "%,869,%" and "%,869". The comma beside the barcode keeps 869
    // from matching inside 8690.
    const QString patterns[] = {literal + QStringLiteral(",%"),
                                QStringLiteral("%,") + literal + QStringLiteral(",%"),
                                QStringLiteral("%,") + literal};
    for (const char* column : listColumns) {
        for (const QString& pattern : patterns) {
            conditions << QStringLiteral("REPLACE(%1, ' ', '') LIKE REPLACE(?, ' ', '') ESCAPE '\\'")
                              .arg(QLatin1String(column));
            // Arguments are added in step with the conditions: one equal column and one list
            // column give 1 + 3 = 4 of each.
            args.push_back(pattern);
        }
    }
    return findFirstRow(executor, table, conditions.join(QStringLiteral(" OR ")), args);
}

qint64 updateOrInsert(Executor& executor, const QString& table, const Row& row, const QString& where,
                      const DbArgs& args) {
    const auto existing = findFirstRow(executor, table, where, args);
    const auto id = existing ? presentValue(*existing, QStringLiteral("id")) : std::nullopt;
    if (id) {
        // Addressing the row by id changes this one row even when `where` matches several. A match
        // without a usable id goes on to the insert.
        return executor.update(table, row, QStringLiteral("id = ?"), {*id}, ConflictRule::replace);
    }
    return executor.insert(table, row, ConflictRule::replace);
}

namespace {

// The local id of a row by its server id, per table; built once per worker thread, as every write asks it.
const QString& localIdSql(const QString& table) {
    // One hash per thread needs no lock. The returned reference points into it, and adding another
    // table may move the entries, so use it before the next call.
    thread_local QHash<QString, QString> texts;
    auto it = texts.find(table);
    if (it == texts.end()) {
        it = texts.insert(table, QStringLiteral("SELECT id FROM ") + quoteIdentifier(table) +
                                     QStringLiteral(" WHERE vexa_id = ? LIMIT 1"));
    }
    return it.value();
}

} // namespace

ServerIdWrite writeByServerId(Executor& executor, const QString& table, const Row& row) {
    const auto vexaId = presentValue(row, QStringLiteral("vexa_id"));
    if (vexaId) {
        // vexa_id is unique: only the local id is needed, not the whole stored row
        if (const auto localId = executor.queryInteger(localIdSql(table), {toServerId(*vexaId)})) {
            // If local id 7 holds the server id, an update of one row gives {7, 1}; a new row
            // stored as 8 gives {8, 8} below.
            return {*localId,
                    executor.update(table, row, QStringLiteral("id = ?"), {*localId}, ConflictRule::replace)};
        }
    }
    const qint64 localId = executor.insert(table, row, ConflictRule::replace);
    return {localId, localId};
}

qint64 upsertByServerId(Executor& executor, const QString& table, const Row& row) {
    return writeByServerId(executor, table, row).outcome;
}

} // namespace tavrin
