#include "core/database/BarcodeIndex.h"

#include "core/database/Executor.h"
#include "core/database/SqliteConnection.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace tavrin {

namespace {

const char* const kListFunction = "tavrin_list_codes";
// Longer input runs the literal query, which also reports LIKE's pattern length limit the same way.
constexpr qsizetype kLongestIndexedInput = 1000;

void appendJsonString(QByteArray& json, QByteArrayView text) {
    json += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            json += QByteArray("\\u00") +
                    QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        } else {
            json += c;
        }
    }
    json += '"';
}

// tavrin_list_codes(list, ...): a JSON array of the normalised non-empty entries of every argument that
// holds a comma, each entry once; null when there is none. A list without a comma can only match through
// the equality conditions.
void listCodes(sqlite3_context* context, int argc, sqlite3_value** argv) {
    std::vector<QByteArray> codes;
    for (int i = 0; i < argc; ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        const QByteArrayView list(text, text != nullptr ? sqlite3_value_bytes(argv[i]) : 0);
        if (!list.contains(',')) {
            continue;
        }
        for (const QByteArray& entry : BarcodeIndex::normalisedCode(list).split(',')) {
            if (!entry.isEmpty()) {
                codes.push_back(entry);
            }
        }
    }
    if (codes.empty()) {
        sqlite3_result_null(context);
        return;
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QByteArray json = "[";
    for (const QByteArray& code : codes) {
        if (json.size() > 1) {
            json += ',';
        }
        appendJsonString(json, code);
    }
    json += ']';
    sqlite3_result_text(context, json.constData(), int(json.size()), SQLITE_TRANSIENT);
}

// The literal LIKE conditions and the index agree only when the searched text has no wildcard and no
// comma (a comma would span entries).
bool indexAnswersExactly(const QString& barcode) {
    return barcode.size() <= kLongestIndexedInput && !barcode.contains(QLatin1Char('%')) &&
           !barcode.contains(QLatin1Char('_')) && !barcode.contains(QLatin1Char(',')) &&
           !barcode.contains(QChar(0));
}

void executeAll(Executor& executor, const QStringList& statements) {
    for (const QString& sql : statements) {
        executor.execute(sql);
    }
}

QString joined(const QStringList& columns, const QString& pattern, const QString& separator) {
    QStringList parts;
    for (const QString& column : columns) {
        parts << QString(pattern).replace(QStringLiteral("$c"), column);
    }
    return parts.join(separator);
}

// Fragments over a row alias ("new", "old", "t"): the list function over the list columns, and whether
// any of them holds a comma.
QString listCall(const QStringList& listColumns, const QString& row) {
    return QLatin1String(kListFunction) + QLatin1Char('(') +
           joined(listColumns, row + QStringLiteral(".$c"), QStringLiteral(", ")) + QLatin1Char(')');
}

QString hasList(const QStringList& listColumns, const QString& row) {
    return QLatin1Char('(') +
           joined(listColumns, QStringLiteral("instr(%1.$c, ',') > 0").arg(row), QStringLiteral(" OR ")) +
           QLatin1Char(')');
}

} // namespace

// One indexed table, its TEMP code table and the SQL that keeps and reads it, prepared once.
struct BarcodeIndex::Table {
    Table(const QString& table, const QString& codes, const QStringList& equalColumns,
          const QStringList& listColumns, std::optional<Row> (*literalQuery)(Executor&, const QString&));

    std::optional<Row> (*literal)(Executor&, const QString&);
    QStringList createSql;  // code table and its row index
    QStringList triggerSql; // the three triggers on the indexed table
    QStringList detachSql;  // triggers dropped, code table emptied
    QString chunkEndSql;
    QString chunkInsertSql;
    QString matchSql; // the row with the lowest id among all candidates
};

BarcodeIndex::Table::Table(const QString& table, const QString& codes, const QStringList& equalColumns,
                           const QStringList& listColumns,
                           std::optional<Row> (*literalQuery)(Executor&, const QString&))
    : literal(literalQuery) {
    const QString insertNew =
        QStringLiteral("INSERT OR IGNORE INTO %1 (code, row_id) SELECT value, new.id FROM json_each(%2)")
            .arg(codes, listCall(listColumns, QStringLiteral("new")));
    const QString removeOld = QStringLiteral("DELETE FROM %1 WHERE row_id = old.id").arg(codes);
    const QString trigger =
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_%2 AFTER %3 ON main.%4 WHEN ");
    const QString listChanged =
        QStringLiteral("(old.id IS NOT new.id OR ") +
        joined(listColumns, QStringLiteral("old.$c IS NOT new.$c"), QStringLiteral(" OR ")) +
        QStringLiteral(")");
    const QString hadOrHasList = QLatin1Char('(') + hasList(listColumns, QStringLiteral("old")) +
                                 QStringLiteral(" OR ") + hasList(listColumns, QStringLiteral("new")) +
                                 QLatin1Char(')');
    const QString triggerName = QStringLiteral("temp.%1_%2");
    createSql = {
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (code TEXT NOT NULL, row_id INTEGER NOT NULL, "
                       "PRIMARY KEY (code, row_id)) WITHOUT ROWID")
            .arg(codes),
        QStringLiteral("CREATE INDEX IF NOT EXISTS temp.%1_row_id ON %1 (row_id)").arg(codes),
    };
    triggerSql = {
        trigger.arg(codes, QStringLiteral("insert"), QStringLiteral("INSERT"), table) +
            hasList(listColumns, QStringLiteral("new")) + QStringLiteral(" BEGIN ") + insertNew +
            QStringLiteral("; END"),
        trigger.arg(codes, QStringLiteral("delete"), QStringLiteral("DELETE"), table) +
            hasList(listColumns, QStringLiteral("old")) + QStringLiteral(" BEGIN ") + removeOld +
            QStringLiteral("; END"),
        trigger.arg(codes, QStringLiteral("update"),
                    QStringLiteral("UPDATE OF id, ") + listColumns.join(QStringLiteral(", ")), table) +
            listChanged + QStringLiteral(" AND ") + hadOrHasList + QStringLiteral(" BEGIN ") + removeOld +
            QStringLiteral("; ") + insertNew + QStringLiteral("; END"),
    };
    for (const char* event : {"insert", "delete", "update"}) {
        detachSql << QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_%2").arg(codes, QLatin1String(event));
    }
    detachSql << QStringLiteral("DELETE FROM temp.%1").arg(codes);
    chunkEndSql = QStringLiteral("SELECT count(*) AS n, max(id) AS last FROM "
                                 "(SELECT id FROM main.%1 WHERE id > ? ORDER BY id LIMIT ?)")
                      .arg(table);
    chunkInsertSql = QStringLiteral("INSERT OR IGNORE INTO temp.%1 (code, row_id) SELECT j.value, t.id FROM "
                                    "main.%2 AS t, json_each(%3) AS j WHERE t.id > ? AND t.id <= ? AND %4")
                         .arg(codes, table, listCall(listColumns, QStringLiteral("t")),
                              hasList(listColumns, QStringLiteral("t")));
    QStringList candidates;
    for (const QString& column : equalColumns) {
        candidates << QStringLiteral("SELECT min(id) AS id FROM main.%1 WHERE %2 = ?1").arg(table, column);
    }
    candidates << QStringLiteral("SELECT min(row_id) FROM temp.%1 WHERE code = ?2").arg(codes);
    matchSql = QStringLiteral("SELECT * FROM main.%1 WHERE id = (SELECT min(id) FROM (%2))")
                   .arg(table, candidates.join(QStringLiteral(" UNION ALL ")));
}

namespace {

const BarcodeIndex::Table& itemsTable() {
    static const BarcodeIndex::Table table(SysItemsTable::tableName, QStringLiteral("lookup_item_codes"),
                                           {QStringLiteral("barkod"), QStringLiteral("barkod2"),
                                            QStringLiteral("barkod3"), QStringLiteral("item_number")},
                                           {QStringLiteral("barkod3")}, &SysItemsTable::getByBarcode);
    return table;
}

const BarcodeIndex::Table& unitsTable() {
    static const BarcodeIndex::Table table(
        SysItemsAltbirimlerTable::tableName, QStringLiteral("lookup_unit_codes"),
        {QStringLiteral("barkod"), QStringLiteral("barkod_kodu")},
        {QStringLiteral("barkod"), QStringLiteral("barkod_kodu")}, &SysItemsAltbirimlerTable::getByBarcode);
    return table;
}

} // namespace

QByteArray BarcodeIndex::normalisedCode(QByteArrayView utf8) {
    QByteArray code;
    code.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == ' ') {
            continue;
        }
        code += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return code;
}

bool BarcodeIndex::install(Executor& executor) {
    sqlite3* db = executor.connection().handle();
    const int rc = sqlite3_create_function_v2(db, kListFunction, -1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              &listCodes, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        throwSqliteError(db, rc);
    }
    executor.execute(QStringLiteral("PRAGMA recursive_triggers = ON"));
    for (const Table* table : {&itemsTable(), &unitsTable()}) {
        executeAll(executor, table->createSql);
        executeAll(executor, table->detachSql);
        executeAll(executor, table->triggerSql);
    }
    m_items = {};
    m_units = {};
    buildStep(executor); // the products' first chunk
    return buildStep(executor);
}

void BarcodeIndex::detach(Executor& executor) {
    for (const Table* table : {&itemsTable(), &unitsTable()}) {
        executeAll(executor, table->detachSql);
    }
}

void BarcodeIndex::attach(Executor& executor) {
    for (const Table* table : {&itemsTable(), &unitsTable()}) {
        executeAll(executor, table->triggerSql);
    }
}

bool BarcodeIndex::buildStep(Executor& executor) {
    if (!m_items.done) {
        return step(executor, itemsTable(), m_items) && m_units.done;
    }
    if (!m_units.done) {
        return step(executor, unitsTable(), m_units);
    }
    return true;
}

bool BarcodeIndex::step(Executor& executor, const Table& table, Progress& progress) const {
    const qint64 chunk = m_chunkRows;
    const auto rows = executor.query(table.chunkEndSql, {progress.doneUpTo, chunk});
    const qint64 count = dbValueToInteger(rows.front().at(QStringLiteral("n"))).value_or(0);
    if (count > 0) {
        const qint64 last = *dbValueToInteger(rows.front().at(QStringLiteral("last")));
        executor.execute(table.chunkInsertSql, {progress.doneUpTo, last});
        progress.doneUpTo = last;
    }
    // Rows added from here on, above the last id seen, are indexed by the triggers.
    progress.done = count < chunk;
    return progress.done;
}

std::optional<Row> BarcodeIndex::findItem(Executor& executor, const QString& barcode) const {
    return find(executor, itemsTable(), m_items, barcode);
}

std::optional<Row> BarcodeIndex::findAltBirim(Executor& executor, const QString& barcode) const {
    return find(executor, unitsTable(), m_units, barcode);
}

std::optional<Row> BarcodeIndex::find(Executor& executor, const Table& table, const Progress& progress,
                                      const QString& barcode) const {
    const QString b = barcode.trimmed();
    if (b.isEmpty() || !progress.done || !indexAnswersExactly(b)) {
        return table.literal(executor, b);
    }
    const QString code = QString::fromUtf8(normalisedCode(b.toUtf8()));
    auto rows = executor.query(table.matchSql, {b, code});
    return rows.empty() ? std::nullopt : std::optional<Row>(std::move(rows.front()));
}

} // namespace tavrin
