/*
 * Finds the row for a scanned or typed barcode, either with one prepared SQL text that uses the
 * index table or with the table's literal query. current() decides once whether the index may
 * answer, and find() decides again for each searched text. Both paths must give the same row, so
 * the column lists, the SQL conditions and normalisedCode() have to change together with the
 * literal queries.
 */
#include "core/database/BarcodeIndex.h"

#include "core/database/BarcodeIndexSchema.h"
#include "core/database/Executor.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"

#include <QStringList>

namespace tavrin {

namespace {

// Longer input runs the literal query, which also reports LIKE's pattern length limit the same way.
constexpr qsizetype kLongestIndexedInput = 1000;

// The literal LIKE conditions (which escape "%" and "_") and the index agree only when the searched text
// has no comma (a comma would span entries).
bool indexAnswersExactly(const QString& barcode) {
    // The length is counted in UTF-16 units. A NUL character also sends the lookup to the literal
    // query.
    return barcode.size() <= kLongestIndexedInput && !barcode.contains(QLatin1Char(',')) &&
           !barcode.contains(QChar(0));
}

} // namespace

// One indexed table: its literal query and the query that answers through the index.
struct BarcodeIndex::Table {
    Table(const QString& table, int kind, const QStringList& equalColumns, const QStringList& listColumns,
          std::optional<Row> (*literalQuery)(Executor&, const QString&));

    std::optional<Row> (*literal)(Executor&, const QString&);
    QString matchSql; // ?1 the searched text, ?2 its normalised form
};

BarcodeIndex::Table::Table(const QString& table, int kind, const QStringList& equalColumns,
                           const QStringList& listColumns,
                           std::optional<Row> (*literalQuery)(Executor&, const QString&))
    : literal(literalQuery) {
    QStringList candidates;
    // These compare with the text as typed (?1), not its normalised form. Without a match min(id)
    // yields NULL, which the outer min() ignores.
    for (const QString& column : equalColumns) {
        candidates << QStringLiteral("SELECT min(id) AS id FROM %1 WHERE %2 = ?1").arg(table, column);
    }
    QStringList holds;
    // The added commas make only whole entries match: "12, AB 3" becomes ",12,ab3,", which holds
    // ",ab3," but not ",b3,". Cells without a comma are left to the equality conditions.
    for (const QString& column : listColumns) {
        holds << QStringLiteral(
                     "(instr(t.%1, ',') > 0 AND instr(',' || lower(replace(t.%1, ' ', '')) || ',', ',' "
                     "|| ?2 || ',') > 0)")
                     .arg(column);
    }
    // The kind keeps the two tables' codes apart; without it a unit's code could lead to the item
    // that happens to have the same id.
    candidates << QStringLiteral(
                      "SELECT min(c.row_id) FROM barcode_codes AS c JOIN %1 AS t ON t.id = c.row_id "
                      "WHERE c.kind = %2 AND c.code = ?2 AND (%3)")
                      .arg(table)
                      .arg(kind)
                      .arg(holds.join(QStringLiteral(" OR ")));
    // If all candidates are NULL, the comparison with id is never true and no row comes back.
    matchSql = QStringLiteral("SELECT * FROM %1 WHERE id = (SELECT min(id) FROM (%2))")
                   .arg(table, candidates.join(QStringLiteral(" UNION ALL ")));
}

namespace {

// The SQL is built once, at the first call, and shared by later lookups. barkod3 is in both lists
// because it may hold a single code or several.
const BarcodeIndex::Table& itemsTable() {
    static const BarcodeIndex::Table table(SysItemsTable::tableName, BarcodeIndexSchema::kItemKind,
                                           {QStringLiteral("barkod"), QStringLiteral("barkod2"),
                                            QStringLiteral("barkod3"), QStringLiteral("item_number")},
                                           {QStringLiteral("barkod3")}, &SysItemsTable::getByBarcode);
    return table;
}

const BarcodeIndex::Table& unitsTable() {
    static const BarcodeIndex::Table table(SysItemsAltbirimlerTable::tableName, BarcodeIndexSchema::kUnitKind,
                                           {QStringLiteral("barkod"), QStringLiteral("barkod_kodu")},
                                           {QStringLiteral("barkod"), QStringLiteral("barkod_kodu")},
                                           &SysItemsAltbirimlerTable::getByBarcode);
    return table;
}

} // namespace

BarcodeIndex BarcodeIndex::current(Executor& executor) {
    return BarcodeIndex(BarcodeIndexSchema::answers(executor) ? Answers::byIndex : Answers::literally);
}

QByteArray BarcodeIndex::normalisedCode(QByteArrayView utf8) {
    QByteArray code;
    code.reserve(utf8.size());
    // Works on bytes: in UTF-8 the bytes of non-ASCII characters are all above 127, so they pass
    // unchanged. "AB 12ç" becomes "ab12ç".
    for (const char c : utf8) {
        if (c == ' ') {
            continue;
        }
        code += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return code;
}

std::optional<Row> BarcodeIndex::findItem(Executor& executor, const QString& barcode) const {
    return find(executor, itemsTable(), barcode);
}

std::optional<Row> BarcodeIndex::findAltBirim(Executor& executor, const QString& barcode) const {
    return find(executor, unitsTable(), barcode);
}

std::optional<Row> BarcodeIndex::find(Executor& executor, const Table& table, const QString& barcode) const {
    const QString b = barcode.trimmed();
    // Blank input goes to the literal query. Past this point b starts with a non-space character,
    // so its normalised form cannot be empty and match an empty list entry.
    if (b.isEmpty() || !usesIndex() || !indexAnswersExactly(b)) {
        return table.literal(executor, b);
    }
    const QString code = QString::fromUtf8(normalisedCode(b.toUtf8()));
    auto rows = executor.query(table.matchSql, {b, code});
    return rows.empty() ? std::nullopt : std::optional<Row>(std::move(rows.front()));
}

} // namespace tavrin
