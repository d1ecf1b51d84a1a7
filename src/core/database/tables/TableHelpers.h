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

// The first row (lowest local id: the OR of LIKEs makes SQLite scan in rowid order) whose
// `equalColumns` equal the trimmed barcode B, or whose comma-separated list in one of `listColumns`, with
// spaces removed, holds B (spaces removed) as its first, a middle or its last entry by LIKE, with "%" and
// "_" of B escaped. Conditions and bound parameters in that order; a blank barcode gives none without a
// query.
std::optional<Row> findFirstByBarcode(Executor& executor, const QString& table,
                                      std::initializer_list<const char*> equalColumns,
                                      std::initializer_list<const char*> listColumns, const QString& barcode);

// Updates the first row matching `where` (addressed by its local id) or inserts `row` when none matches;
// both with conflict rule replace. The changed-row count or the new id: a success indication only.
qint64 updateOrInsert(Executor& executor, const QString& table, const Row& row, const QString& where,
                      const DbArgs& args);

struct ServerIdWrite {
    qint64 localId; // the written row's id (rows without an "id" column)
    qint64 outcome; // what upsertByServerId returns
};
// upsertByServerId, also telling the written row's local id.
ServerIdWrite writeByServerId(Executor& executor, const QString& table, const Row& row);
// With a "vexa_id" (integer or decimal integer text, else FormatError): updateOrInsert by it. Without
// one: insert with conflict rule replace.
qint64 upsertByServerId(Executor& executor, const QString& table, const Row& row);

} // namespace tavrin
