#pragma once

#include <QString>

namespace tavrin {

class Executor;

// The barcode index as part of the database: the table "barcode_codes" (kind, code, row_id) holds the
// normalised entries of every comma-separated list (products' barkod3, alternate units' barkod and
// barkod_kodu), kept by persistent triggers written in SQL alone. Every writer of the file, this program or
// any other, updates it in the same transaction as the row; nothing has to notice anyone's writes.
//
// A list's entries are split inside the trigger by json_each over the list made into a JSON array: spaces
// removed, ASCII letters lower-cased by SQLite's lower() (ASCII-only, as BarcodeIndex::normalisedCode),
// the text quoted by json_quote (which escapes quotes, backslashes and control characters), then every
// comma turned into the end of one string and the start of the next. Every list can be made into JSON
// this way, so every row is indexed.
//
// A first download suspends the per-row work (a marker row the triggers test) and rebuilds the table in
// one pass at its end; while the marker is there the index does not answer and lookups run the literal
// queries.
class BarcodeIndexSchema {
public:
    static constexpr const char* tableName = "barcode_codes";
    // The kinds of rows in the table.
    static constexpr int kItemKind = 0;
    static constexpr int kUnitKind = 1;
    static constexpr int kSuspendedKind = -1; // the marker: per-row work suspended, index incomplete

    // At every open, in a write transaction: true when the table and its triggers are as this program
    // makes them; otherwise they are made again (older triggers dropped) and the table rebuilt.
    static bool ensure(Executor& executor);
    // In the caller's write transaction: the table and triggers made anew (a new database, or a repair).
    static void make(Executor& executor);
    // Empties the table and fills it in one pass over both tables; removes the marker.
    static void rebuild(Executor& executor);
    // Sets the marker: from the next write on, no trigger does per-row work until rebuild().
    static void suspend(Executor& executor);
    // In the lookup's read transaction: false while the marker is set (or the table is gone).
    static bool answers(Executor& executor);
    // Around emptying whole tables: without row triggers SQLite drops a table's rows at once.
    static void dropTriggers(Executor& executor);
    static void createTriggers(Executor& executor);

    // The second file an earlier version kept the index in ("<db>.barcodes" with its -wal/-shm), and its
    // stamp row in sqlite_sequence. The files are removed only while the synchronization lock beside the
    // database is held, so no other process of that version has them open; false when they are still there.
    static QString formerIndexFile(const QString& databasePath);
    static bool removeFormerIndexFile(const QString& databasePath);
    static void dropFormerStamp(Executor& executor);
};

} // namespace tavrin
