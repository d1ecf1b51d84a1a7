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
// middle or the last entry of a comma-separated list, spaces removed, LIKE rules with "%" and "_" of B
// escaped) come down to: the list holds a comma and one of its entries equals B, ASCII case ignored, as
// long as B has no ",".
// Those entries live in tables (code, row_id) of a file of their own beside the database ("<db>.barcodes",
// attached as "barcodes"), so the database keeps its four tables and the index survives the process. The
// answer is the lowest row id among all candidates, which is the row the literal scan meets first.
//
// Trust. Every connection of this program keeps the index with TEMP triggers, in the same transaction as
// the data, and each of its write transactions moves a stamp forward on both sides: a row of the
// database's sqlite_sequence and the index file's state row. The index answers only while both stamps are
// equal and it is complete. A writer killed between the two files' commits leaves them unequal; a commit
// by a connection without the triggers shows as a new PRAGMA data_version with an unchanged stamp, and
// writes without the triggers made while no connection of the program was open show in the audit after
// the open (a checksum of every row's lists, kept beside the index, compared with the rows). Each makes
// the index rebuilt (by BarcodeLookup, on a connection of its own); meanwhile, and whenever the index file
// cannot be used at all, lookups run the literal queries.
//
// One object per connection; every member runs on that connection's thread.
class BarcodeIndex {
public:
    static constexpr qint64 defaultChunkRows = 5000;

    enum class Trust {
        trusted,     // complete and current: lookups use it
        untrusted,   // stale, torn or being built: literal queries until it is rebuilt
        unavailable, // the index file cannot be used on this connection: literal queries, no triggers
    };

    // ASCII spaces removed, ASCII letters lower-cased: how list entries and the searched text compare.
    static QByteArray normalisedCode(QByteArrayView utf8);
    // The index file that belongs to a database file.
    static QString filePathFor(const QString& databasePath);

    // After every open of the kiosk's connection: the SQL functions, the index file (created, or replaced
    // when damaged), the triggers and the database's stamp. An index file that cannot be used leaves the
    // connection without triggers (writes go on unchanged) and answers unavailable.
    Trust install(Executor& executor);
    // A builder's own connection: the functions and the index file, no triggers.
    bool attachForBuilding(Executor& executor);
    bool isAvailable() const { return m_available; }

    // Whether the index may answer on the current snapshot; call inside the lookup's read transaction,
    // before findItem/findAltBirim, which use its verdict.
    Trust check(Executor& executor);
    // In a write transaction: restarts an index that is torn or was written without the triggers (codes
    // emptied, progress reset, stamps made equal); true when the index is complete afterwards.
    bool prepareBuild(Executor& executor);
    // In a write transaction: indexes the next chunk (restarting first when needed); true once complete.
    bool buildStep(Executor& executor);
    // In a read transaction: whether the index is current and covers every row as it is, by the checksum
    // of the rows' lists that the triggers and the build keep beside it. The stamps cannot show writes that
    // another program made while no connection of this program had the database open; this can, at the
    // cost of one pass over the list columns (a builder runs it after the open). False asks for a build.
    bool audit(Executor& executor);

    // After a damage error on this connection: true when the index file is the damaged one. It is then
    // dropped (triggers, attachment, file): this connection goes on without it and the next open starts a
    // new one, which is rebuilt.
    bool dropIfDamaged(Executor& executor);

    // Around emptying whole tables (clearAllTables), in the same transaction: without row triggers SQLite
    // drops a table's rows at once instead of one by one. detach drops the triggers and empties the index;
    // attach puts the triggers back and records the empty index as complete and current.
    void detach(Executor& executor);
    void attach(Executor& executor);

    // Rows per build step (tests use small chunks); takes effect from the next step.
    void setChunkRows(qint64 rows) { m_chunkRows = rows; }
    qint64 chunkRows() const { return m_chunkRows; }

    std::optional<Row> findItem(Executor& executor, const QString& barcode) const;
    std::optional<Row> findAltBirim(Executor& executor, const QString& barcode) const;

    struct Table;
    struct Stamps;

private:
    bool attachFile(Executor& executor);
    void installTriggers(Executor& executor);
    void dropTriggers(Executor& executor);
    void ensureDatabaseStamp(Executor& executor);
    Stamps readStamps(Executor& executor);
    void restart(Executor& executor, const Stamps& stamps);
    std::optional<Row> find(Executor& executor, const Table& table, const QString& barcode) const;

    bool m_available = false;
    bool m_trusted = false;
    // What this connection last saw: the database's data_version and stamp, and whether a commit without
    // the triggers has been seen since the index was last restarted.
    std::optional<qint64> m_seenVersion;
    std::optional<qint64> m_seenStamp;
    bool m_foreignWrite = false;
    std::atomic<qint64> m_chunkRows{defaultChunkRows};
};

} // namespace tavrin
