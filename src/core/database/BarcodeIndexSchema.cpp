/*
 * Builds the SQL for the table barcode_codes and its triggers from one list of indexed tables, and
 * keeps a database's copy in step with that SQL. A check compares the stored definitions in
 * sqlite_master with the generated ones as text, and a difference leads to a full remake. After
 * that the triggers maintain the rows without this code running. The one piece of shared state is
 * the marker row inside barcode_codes itself: triggers and lookups both test it, and a rebuild
 * clears it. Suspending must therefore be followed by a rebuild before the index answers again.
 */
#include "core/database/BarcodeIndexSchema.h"

#include "core/database/DatabaseError.h"
#include "core/database/DatabaseFileLock.h"
#include "core/database/Executor.h"
#include "core/database/Transactions.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"

#include <QFile>
#include <QStringList>
#include <array>

namespace tavrin {

namespace {

struct IndexedTable {
    QString table;
    int kind;
    QStringList lists;
};

// The single source for triggers, rebuild and check: a list column added here changes the
// generated trigger text, so the next ensure() finds a difference and remakes the index.
const std::array<IndexedTable, 2>& indexedTables() {
    static const std::array<IndexedTable, 2> tables{{
        {SysItemsTable::tableName, BarcodeIndexSchema::kItemKind, {QStringLiteral("barkod3")}},
        {SysItemsAltbirimlerTable::tableName,
         BarcodeIndexSchema::kUnitKind,
         {QStringLiteral("barkod"), QStringLiteral("barkod_kodu")}},
    }};
    return tables;
}

// Compared character by character with what sqlite_master holds, so even a changed space here
// makes existing databases rebuild. The primary key is the whole row: a code can stand only once
// per kind and row.
const QString kCreateTableSql = QStringLiteral(
    "CREATE TABLE barcode_codes (kind INTEGER NOT NULL, code TEXT NOT NULL, row_id INTEGER NOT NULL, "
    "PRIMARY KEY (kind, code, row_id)) WITHOUT ROWID");
// The -1 is kSuspendedKind written out, and the two must change together. It is part of each
// trigger's WHEN clause, so a suspended index costs a row write one key search and no splitting.
const QString kNotSuspended = QStringLiteral("NOT EXISTS (SELECT 1 FROM barcode_codes WHERE kind = -1)");

// The list column of `row` as a JSON array of its normalised entries; null when it holds no comma (such a
// list matches only through the equality conditions). json_quote escapes what JSON needs escaped; a comma
// never appears inside an escape, so it can end one string and start the next.
QString entriesJson(const QString& row, const QString& column) {
    const QString value = row + QLatin1Char('.') + column;
    // For example 'AB 1,cd' becomes ab1,cd, then "ab1,cd" with quotes, then "ab1","cd", and with
    // the brackets ["ab1","cd"]. For a null result json_each yields no rows, so a column without a
    // list adds nothing.
    return QStringLiteral(
               "CASE WHEN instr(%1, ',') > 0 THEN '[' || replace(json_quote(lower(replace(%1, ' ', "
               "''))), ',', '\",\"') || ']' END")
        .arg(value);
}

QString hasList(const IndexedTable& t, const QString& row) {
    QStringList tests;
    for (const QString& column : t.lists) {
        tests << QStringLiteral("instr(%1.%2, ',') > 0").arg(row, column);
    }
    return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString insertNew(const IndexedTable& t) {
    QString sql;
    for (const QString& column : t.lists) {
        // An empty entry, as between the commas of 'a,,b', is left out. OR IGNORE is for a code
        // that stands twice in a list, or in both list columns of one row: it has the same key and
        // ends as one row.
        sql += QStringLiteral(
                   "INSERT OR IGNORE INTO barcode_codes (kind, code, row_id) SELECT %1, value, new.id "
                   "FROM json_each(%2) WHERE value <> ''; ")
                   .arg(t.kind)
                   .arg(entriesJson(QStringLiteral("new"), column));
    }
    return sql;
}

// By the old row's entries: the table's key then finds each one, no second index is needed.
QString removeOld(const IndexedTable& t) {
    // The entries of all list columns go together, because a row of barcode_codes does not say
    // which column it came from.
    QStringList entries;
    for (const QString& column : t.lists) {
        entries << QStringLiteral("SELECT value FROM json_each(%1)")
                       .arg(entriesJson(QStringLiteral("old"), column));
    }
    return QStringLiteral("DELETE FROM barcode_codes WHERE kind = %1 AND row_id = old.id AND code IN (%2); ")
        .arg(t.kind)
        .arg(entries.join(QStringLiteral(" UNION ALL ")));
}

// The prefix barcode_codes_ is how isAsMade() and dropTriggers() find the triggers; a name without
// it would escape both.
QString triggerName(const IndexedTable& t, const char* event) {
    return QStringLiteral("barcode_codes_%1_%2").arg(t.table, QLatin1String(event));
}

// Name and text of every trigger, as sqlite_master keeps them.
std::vector<std::pair<QString, QString>> triggerSql() {
    std::vector<std::pair<QString, QString>> triggers;
    for (const IndexedTable& t : indexedTables()) {
        const QString head = QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 WHEN ");
        // The id counts as a change because it is stored as row_id. IS NOT also compares nulls, so
        // a list that replaces a null, or becomes null, is noticed.
        QStringList changed{QStringLiteral("old.id IS NOT new.id")};
        for (const QString& column : t.lists) {
            changed << QStringLiteral("old.%1 IS NOT new.%1").arg(column);
        }
        const QString name = triggerName(t, "insert");
        triggers.emplace_back(name, head.arg(name, QStringLiteral("INSERT"), t.table) +
                                        hasList(t, QStringLiteral("new")) + QStringLiteral(" AND ") +
                                        kNotSuspended + QStringLiteral(" BEGIN ") + insertNew(t) +
                                        QStringLiteral("END"));
        const QString deleted = triggerName(t, "delete");
        triggers.emplace_back(deleted, head.arg(deleted, QStringLiteral("DELETE"), t.table) +
                                           hasList(t, QStringLiteral("old")) + QStringLiteral(" AND ") +
                                           kNotSuspended + QStringLiteral(" BEGIN ") + removeOld(t) +
                                           QStringLiteral("END"));
        const QString updated = triggerName(t, "update");
        // Either side having a list is enough: when 'a,b' becomes 'a', the old entries must still
        // go. Removal comes before insertion, otherwise an entry present in both the old and the
        // new list would be lost.
        triggers.emplace_back(
            updated, head.arg(updated, QStringLiteral("UPDATE OF id, ") + t.lists.join(QStringLiteral(", ")),
                              t.table) +
                         QLatin1Char('(') + changed.join(QStringLiteral(" OR ")) + QStringLiteral(") AND (") +
                         hasList(t, QStringLiteral("old")) + QStringLiteral(" OR ") +
                         hasList(t, QStringLiteral("new")) + QStringLiteral(") AND ") + kNotSuspended +
                         QStringLiteral(" BEGIN ") + removeOld(t) + insertNew(t) + QStringLiteral("END"));
    }
    return triggers;
}

bool isAsMade(Executor& executor) {
    const auto rows = executor.query(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE name = 'barcode_codes' OR (type = 'trigger' AND "
        "name LIKE 'barcode\\_codes\\_%' ESCAPE '\\')"));
    std::vector<std::pair<QString, QString>> expected = triggerSql();
    expected.emplace_back(QLatin1String(BarcodeIndexSchema::tableName), kCreateTableSql);
    // Two tables with three triggers each, plus the table itself, make seven. With the count equal
    // and each found pair expected, nothing is missing; a leftover trigger makes eight and fails
    // here.
    if (rows.size() != expected.size()) {
        return false;
    }
    for (const Row& row : rows) {
        const std::pair<QString, QString> found{dbValueToText(row.at(QStringLiteral("name"))),
                                                dbValueToText(row.at(QStringLiteral("sql")))};
        if (std::find(expected.begin(), expected.end(), found) == expected.end()) {
            return false;
        }
    }
    return true;
}

// SQLite creates sqlite_sequence with the first AUTOINCREMENT table, so the query needs a database
// that has had one.
bool hasFormerStamp(Executor& executor) {
    return !executor.query(QStringLiteral("SELECT 1 FROM sqlite_sequence WHERE name = 'barcode_index'"))
                .empty();
}

} // namespace

// Looks at definitions only, not at the indexed rows or the marker. The first check runs before
// any write transaction is opened here, and false also comes back when just the former stamp had
// to go.
bool BarcodeIndexSchema::ensure(Executor& executor) {
    if (isAsMade(executor) && !hasFormerStamp(executor)) {
        return true;
    }
    inWriteTransaction(executor, [](Executor& e) {
        dropFormerStamp(e);
        if (!isAsMade(e)) { // unless another process made it meanwhile
            make(e);
        }
    });
    return false;
}

void BarcodeIndexSchema::make(Executor& executor) {
    // The triggers belong to the source tables, so dropping barcode_codes would not remove them.
    dropTriggers(executor);
    executor.execute(QStringLiteral("DROP TABLE IF EXISTS barcode_codes"));
    executor.execute(kCreateTableSql);
    createTriggers(executor);
    rebuild(executor);
}

void BarcodeIndexSchema::rebuild(Executor& executor) {
    // Without a condition, so the marker goes too. The caller's transaction must cover the filling
    // as well, or a lookup could take the emptied table for a complete index.
    executor.execute(QStringLiteral("DELETE FROM barcode_codes"));
    for (const IndexedTable& t : indexedTables()) {
        for (const QString& column : t.lists) {
            executor.execute(
                QStringLiteral(
                    "INSERT OR IGNORE INTO barcode_codes (kind, code, row_id) SELECT %1, j.value, t.id "
                    "FROM %2 AS t, json_each(%3) AS j WHERE instr(t.%4, ',') > 0 AND j.value <> ''")
                    .arg(t.kind)
                    .arg(t.table, entriesJson(QStringLiteral("t"), column), column));
        }
    }
}

void BarcodeIndexSchema::suspend(Executor& executor) {
    // The marker's key is the same each time, so suspending twice leaves one row. Existing entries
    // stay but grow stale, which is why only rebuild(), which empties the table first, lifts the
    // marker.
    executor.execute(
        QStringLiteral("INSERT OR IGNORE INTO barcode_codes (kind, code, row_id) VALUES (?, '', 0)"),
        {qint64(kSuspendedKind)});
}

bool BarcodeIndexSchema::answers(Executor& executor) {
    try {
        return executor
            .query(QStringLiteral("SELECT 1 FROM barcode_codes WHERE kind = ?"), {qint64(kSuspendedKind)})
            .empty();
    } catch (const DatabaseError&) {
        return false; // dropped by another program since the open: the literal queries answer
    }
}

// Goes by the names found in the database, not by triggerSql(), so triggers with a former name or
// text are dropped as well.
void BarcodeIndexSchema::dropTriggers(Executor& executor) {
    const auto rows = executor.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                    "AND name LIKE 'barcode\\_codes\\_%' ESCAPE '\\'"));
    for (const Row& row : rows) {
        executor.execute(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"")
                             .arg(dbValueToText(row.at(QStringLiteral("name")))));
    }
}

void BarcodeIndexSchema::createTriggers(Executor& executor) {
    // SQLite refuses a trigger whose name exists already, so dropTriggers() has to come first.
    for (const auto& [name, sql] : triggerSql()) {
        executor.execute(sql);
    }
}

QString BarcodeIndexSchema::formerIndexFile(const QString& databasePath) {
    return databasePath + QStringLiteral(".barcodes");
}

bool BarcodeIndexSchema::removeFormerIndexFile(const QString& databasePath) {
    const QString file = formerIndexFile(databasePath);
    const QStringList paths{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
    // With none of the three files there, the usual case after a removal, the lock is not needed.
    if (std::none_of(paths.begin(), paths.end(), [](const QString& path) { return QFile::exists(path); })) {
        return true;
    }
    bool removed = true;
    const bool locked = DatabaseFileLock::whileHeld(databasePath, [&paths, &removed] {
        for (const QString& path : paths) {
            // The removal stands left of the && so that it is tried for each path, even after an
            // earlier one failed.
            removed = (!QFile::exists(path) || QFile::remove(path)) && removed;
        }
    });
    return locked && removed; // a process may still have them open: tried again at the next open
}

void BarcodeIndexSchema::dropFormerStamp(Executor& executor) {
    executor.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'barcode_index'"));
}

} // namespace tavrin
