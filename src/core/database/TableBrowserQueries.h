#pragma once

#include "core/database/DbValue.h"

#include <QString>
#include <vector>

namespace tavrin {

class Executor;

// The read-only statements of the database viewer and the table browser. Table and column names come from
// the database's own catalogue and are written as quoted identifiers; a search text only ever travels as a
// bound LIKE pattern, so nothing typed becomes SQL text. Runs on the database worker; a failure raises
// DatabaseError.
class TableBrowserQueries {
public:
    static constexpr qint64 kPageSize = 100;

    // The program's tables by name, without SQLite's and the platform's own ("sqlite_", "android_" with the
    // underscore standing for any character, as LIKE reads it).
    static std::vector<QString> tableNames(Executor& executor);
    // Every row of the table; 0 when the count is missing.
    static qint64 rowCount(Executor& executor, const QString& table);
    // The table's column names in declared order.
    static std::vector<QString> columnNames(Executor& executor, const QString& table);

    // One page of rows (all columns, in the order the database returns them). With a search text and known
    // columns, only rows where some column's text contains it (LIKE, so "%" and "_" stay wildcards).
    static std::vector<Row> page(Executor& executor, const QString& table,
                                 const std::vector<QString>& columns, const QString& search,
                                 qint64 pageIndex);
    // The number of rows `page` chooses from for the same table, columns and search.
    static qint64 matchingCount(Executor& executor, const QString& table, const std::vector<QString>& columns,
                                const QString& search);
};

} // namespace tavrin
