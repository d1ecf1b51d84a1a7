#pragma once

#include "core/database/DbValue.h"

#include <initializer_list>
#include <utility>

namespace tavrin {

class Executor;

struct IndexDefinition {
    const char* name;
    const char* column;
};

// CREATE TABLE IF NOT EXISTS with the given column definitions, then each index (IF NOT EXISTS) in order.
void createTableWithIndexes(Executor& executor, const QString& table, const QString& columnDefinitions,
                            std::initializer_list<IndexDefinition> indexes);

// The first row of `table` matching `where`, or none.
std::optional<Row> findFirstRow(Executor& executor, const QString& table, const QString& where,
                                const DbArgs& args);

// Updates the first row matching `where` (addressed by its local id) or inserts `row` when none matches;
// both with conflict rule replace. The changed-row count or the new id: a success indication only.
qint64 updateOrInsert(Executor& executor, const QString& table, const Row& row, const QString& where,
                      const DbArgs& args);

// With a "vexa_id" (integer or decimal integer text, else FormatError): updateOrInsert by it. Without
// one: insert with conflict rule replace.
qint64 upsertByServerId(Executor& executor, const QString& table, const Row& row);

} // namespace tavrin
