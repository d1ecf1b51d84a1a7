#pragma once

#include "core/database/DbValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <atomic>
#include <optional>

namespace tavrin {

class Executor;

// Answers the barcode queries of SysItemsTable::getByBarcode and SysItemsAltbirimlerTable::getByBarcode
// without scanning, with exactly their results.
//
// The equality conditions use the barcode indexes of the schema. The list conditions (B as the first, a
// middle or the last entry of a comma-separated list, spaces removed, LIKE rules) come down to: the list
// holds a comma and one of its entries equals B, ASCII case ignored, as long as B has no "%", "_" or ",".
// Those entries live in connection-local TEMP tables (code, row_id), kept right by TEMP triggers on the
// product and alternate-unit tables; TEMP objects stay out of sqlite_master, so the schema is unchanged.
// The answer is the lowest row id among all candidates, which is the row the literal scan meets first.
// Searches the index cannot answer exactly, and every search until the index is complete, run the
// literal query.
//
// Lives on the database worker: every member runs there, inside DatabaseManager::run.
class BarcodeIndex {
public:
    static constexpr qint64 defaultChunkRows = 5000;

    // ASCII spaces removed, ASCII letters lower-cased: how list entries and the searched text compare.
    static QByteArray normalisedCode(QByteArrayView utf8);

    // Run after every open: the list-splitting SQL function, recursive triggers (so that rows removed by
    // the conflict rule replace leave the index too), the TEMP tables and triggers, progress reset. Indexes
    // the first chunk of each table at once; true when that completed the index.
    bool install(Executor& executor);
    // Around emptying whole tables (clearAllTables), in the same transaction: without row triggers SQLite
    // drops a table's rows at once instead of one by one. detach drops the triggers and empties the index;
    // attach puts the triggers back. Build progress stays valid: rows added later are indexed by the
    // triggers.
    void detach(Executor& executor);
    void attach(Executor& executor);
    // Indexes the next chunk of rows; true once both tables are indexed.
    bool buildStep(Executor& executor);
    bool isReady() const { return m_items.done && m_units.done; }
    // Rows per build step (tests use small chunks); takes effect from the next step.
    void setChunkRows(qint64 rows) { m_chunkRows = rows; }

    std::optional<Row> findItem(Executor& executor, const QString& barcode) const;
    std::optional<Row> findAltBirim(Executor& executor, const QString& barcode) const;

    struct Table;

private:
    struct Progress {
        qint64 doneUpTo = 0; // every row with a lower or equal id has been indexed
        bool done = false;
    };
    bool step(Executor& executor, const Table& table, Progress& progress) const;
    std::optional<Row> find(Executor& executor, const Table& table, const Progress& progress,
                            const QString& barcode) const;

    Progress m_items;
    Progress m_units;
    std::atomic<qint64> m_chunkRows{defaultChunkRows};
};

} // namespace tavrin
