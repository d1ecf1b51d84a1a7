/*
 * Builds the SELECT statements for listing tables and columns, counting rows and reading a table
 * page by page. Table and column names that become part of the SQL pass through quoteIdentifier,
 * while search text, limits and offsets are bound. page and matchingCount share searchFilter, so
 * the count and the pages rest on the same condition. Results come back from the Executor as rows,
 * which small helpers reduce to a number or a list of names.
 */
#include "core/database/TableBrowserQueries.h"

#include "core/database/BarcodeIndexSchema.h"
#include "core/database/Executor.h"
#include "core/database/SqlIdentifier.h"

#include <QStringList>

namespace tavrin {
namespace {

// Meant for one-column results, where begin() is the only entry. No row, an empty row or a value
// that is not an integer gives 0.
qint64 firstInteger(const std::vector<Row>& rows) {
    if (rows.empty() || rows.front().empty()) {
        return 0;
    }
    const DbValue& value = rows.front().begin()->second;
    if (const auto* integer = std::get_if<qint64>(&value)) {
        return *integer;
    }
    return 0;
}

// The "name" column of every row.
std::vector<QString> names(const std::vector<Row>& rows) {
    std::vector<QString> result;
    result.reserve(rows.size());
    for (const Row& row : rows) {
        // A name that is not text, such as NULL, is skipped, so the result can be shorter than the
        // rows.
        if (const auto* name = std::get_if<QString>(&row.at(QStringLiteral("name")))) {
            result.push_back(*name);
        }
    }
    return result;
}

// "WHERE c1 LIKE ? OR c2 LIKE ? ..." with the pattern bound once per column; empty when there is nothing to
// search for, so the caller reads the whole table.
struct SearchFilter {
    QString where;
    DbArgs args;
};

// For columns a and b and the search "tea", the condition is WHERE "a" LIKE ? OR "b" LIKE ? and
// the arguments are %tea% twice. The leading space in `where` lets callers append it straight
// after the table name.
SearchFilter searchFilter(const std::vector<QString>& columns, const QString& search) {
    SearchFilter filter;
    if (search.isEmpty() || columns.empty()) {
        return filter;
    }
    const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
    QStringList tests;
    for (const QString& column : columns) {
        tests << quoteIdentifier(column) + QStringLiteral(" LIKE ?");
        // One argument per placeholder, added in the same pass, so the two cannot get out of step.
        filter.args.emplace_back(pattern);
    }
    filter.where = QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR "));
    return filter;
}

} // namespace

std::vector<QString> TableBrowserQueries::tableNames(Executor& executor) {
    const auto rows = executor.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' AND "
                       "name NOT LIKE "
                       "'android_%' AND name <> ? ORDER BY name"),
        {QLatin1String(
            BarcodeIndexSchema::tableName)}); // the barcode index is the program's, as SQLite's own tables
    return names(rows);
}

// Counts the whole table; matchingCount is the one that respects a search.
qint64 TableBrowserQueries::rowCount(Executor& executor, const QString& table) {
    return firstInteger(executor.query(QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table)));
}

std::vector<QString> TableBrowserQueries::columnNames(Executor& executor, const QString& table) {
    // The table-valued form takes the name as a bound value, not as SQL text.
    const auto rows =
        executor.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    return names(rows);
}

// pageIndex starts at 0: page 2 skips 200 rows and returns at most 100. A page past the end is
// empty.
std::vector<Row> TableBrowserQueries::page(Executor& executor, const QString& table,
                                           const std::vector<QString>& columns, const QString& search,
                                           qint64 pageIndex) {
    SearchFilter filter = searchFilter(columns, search);
    // The limit and offset go after the search patterns because placeholders are filled in the
    // order they stand in the SQL.
    filter.args.emplace_back(kPageSize);
    filter.args.emplace_back(pageIndex * kPageSize);
    return executor.query(QStringLiteral("SELECT * FROM ") + quoteIdentifier(table) + filter.where +
                              QStringLiteral(" LIMIT ? OFFSET ?"),
                          filter.args);
}

// With 250 matching rows, `page` has results for indexes 0 to 2, the last holding 50. An empty
// search or column list counts every row.
qint64 TableBrowserQueries::matchingCount(Executor& executor, const QString& table,
                                          const std::vector<QString>& columns, const QString& search) {
    const SearchFilter filter = searchFilter(columns, search);
    return firstInteger(executor.query(
        QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table) + filter.where, filter.args));
}

} // namespace tavrin
