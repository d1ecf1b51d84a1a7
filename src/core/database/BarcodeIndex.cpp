#include "core/database/BarcodeIndex.h"

#include "core/database/DatabaseError.h"
#include "core/database/DatabaseFileCheck.h"
#include "core/database/Executor.h"
#include "core/database/SqliteConnection.h"
#include "core/database/Transactions.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <vector>

namespace tavrin {

namespace {

const char* const kListFunction = "tavrin_list_codes";
const char* const kStampFunction = "tavrin_stamp_pending";
const char* const kChecksumFunction = "tavrin_list_checksum";
// The layout of the index file; a file of another layout is emptied and rebuilt.
constexpr int kFileFormat = 2;
// The database's side of the stamp: a row of sqlite_sequence, which every AUTOINCREMENT table already has,
// so the file keeps its four tables.
const char* const kStampName = "barcode_index";
const char* const kSchemaName = "barcodes";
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

// The literal LIKE conditions (which escape "%" and "_") and the index agree only when the searched text
// has no comma (a comma would span entries).
bool indexAnswersExactly(const QString& barcode) {
    return barcode.size() <= kLongestIndexedInput && !barcode.contains(QLatin1Char(',')) &&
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

// tavrin_list_checksum(id, list, ...): a 32-bit FNV-1a hash of the row id and its lists, 0 when no list
// holds a comma (such a row has no entries to index); summed per table, it tells whether the index covers
// the rows as they are.
void listChecksum(sqlite3_context* context, int argc, sqlite3_value** argv) {
    quint32 hash = 2166136261u;
    const auto mix = [&hash](const char* bytes, int size) {
        for (int i = 0; i < size; ++i) {
            hash = (hash ^ quint8(bytes[i])) * 16777619u;
        }
    };
    const qint64 id = sqlite3_value_int64(argv[0]);
    mix(reinterpret_cast<const char*>(&id), int(sizeof id));
    bool anyList = false;
    for (int i = 1; i < argc; ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        const int size = text != nullptr ? sqlite3_value_bytes(argv[i]) : 0;
        anyList = anyList || QByteArrayView(text, size).contains(',');
        mix(text != nullptr ? "T" : "N", 1);
        mix(text, size);
        mix("\0", 1);
    }
    sqlite3_result_int64(context, anyList ? qint64(hash) : 0);
}

QString checksumCall(const QStringList& listColumns, const QString& row) {
    return QLatin1String(kChecksumFunction) + QLatin1Char('(') + row + QStringLiteral(".id, ") +
           joined(listColumns, row + QStringLiteral(".$c"), QStringLiteral(", ")) + QLatin1Char(')');
}

QString hasList(const QStringList& listColumns, const QString& row) {
    return QLatin1Char('(') +
           joined(listColumns, QStringLiteral("instr(%1.$c, ',') > 0").arg(row), QStringLiteral(" OR ")) +
           QLatin1Char(')');
}

} // namespace

// One indexed table, its code table in the index file and the SQL that keeps and reads it, prepared once.
struct BarcodeIndex::Table {
    Table(const QString& table, const QString& codes, const QString& progress, const QString& checksum,
          const QStringList& equalColumns, const QStringList& listColumns,
          std::optional<Row> (*literalQuery)(Executor&, const QString&));

    std::optional<Row> (*literal)(Executor&, const QString&);
    QString progressColumn; // highest row id indexed so far, in the state row
    QString checksumColumn; // sum of the list checksums of the indexed rows, in the state row
    QStringList createSql;  // code table and its row index
    QStringList triggerSql; // the three triggers on the indexed table
    QStringList dropTriggerSql;
    QString emptySql;
    QString chunkEndSql;
    QString chunkInsertSql;
    QString chunkChecksumSql;
    QString checksumSql; // of the whole table, for the audit
    QString matchSql;    // the row with the lowest id among all candidates
};

BarcodeIndex::Table::Table(const QString& table, const QString& codes, const QString& progress,
                           const QString& checksum, const QStringList& equalColumns,
                           const QStringList& listColumns,
                           std::optional<Row> (*literalQuery)(Executor&, const QString&))
    : literal(literalQuery)
    , progressColumn(progress)
    , checksumColumn(checksum) {
    // Trigger bodies may not name a database: the code table's name is unique across the schemas.
    const QString insertNew =
        QStringLiteral("INSERT OR IGNORE INTO %1 (code, row_id) SELECT value, new.id FROM json_each(%2)")
            .arg(codes, listCall(listColumns, QStringLiteral("new")));
    const QString removeOld = QStringLiteral("DELETE FROM %1 WHERE row_id = old.id").arg(codes);
    // The checksum counts the rows the index covers: all once complete, else those up to the progress.
    const auto covered = [&progress, &listColumns](const QString& row) {
        return QStringLiteral("CASE WHEN %1 IS NULL OR %2.id <= %1 THEN %3 ELSE 0 END")
            .arg(progress, row, checksumCall(listColumns, row));
    };
    const QString addNew = QStringLiteral("; UPDATE barcode_index_state SET %1 = %1 + %2")
                               .arg(checksum, covered(QStringLiteral("new")));
    const QString subtractOld = QStringLiteral("; UPDATE barcode_index_state SET %1 = %1 - %2")
                                    .arg(checksum, covered(QStringLiteral("old")));
    const QString trigger =
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_%2 AFTER %3 ON main.%4 WHEN ");
    const QString listChanged =
        QStringLiteral("(old.id IS NOT new.id OR ") +
        joined(listColumns, QStringLiteral("old.$c IS NOT new.$c"), QStringLiteral(" OR ")) +
        QStringLiteral(")");
    const QString hadOrHasList = QLatin1Char('(') + hasList(listColumns, QStringLiteral("old")) +
                                 QStringLiteral(" OR ") + hasList(listColumns, QStringLiteral("new")) +
                                 QLatin1Char(')');
    const QString schema = QLatin1String(kSchemaName);
    createSql = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (code TEXT NOT NULL, row_id INTEGER NOT NULL, "
                       "PRIMARY KEY (code, row_id)) WITHOUT ROWID")
            .arg(schema, codes),
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2_row_id ON %2 (row_id)").arg(schema, codes),
    };
    triggerSql = {
        trigger.arg(codes, QStringLiteral("insert"), QStringLiteral("INSERT"), table) +
            hasList(listColumns, QStringLiteral("new")) + QStringLiteral(" BEGIN ") + insertNew + addNew +
            QStringLiteral("; END"),
        trigger.arg(codes, QStringLiteral("delete"), QStringLiteral("DELETE"), table) +
            hasList(listColumns, QStringLiteral("old")) + QStringLiteral(" BEGIN ") + removeOld +
            subtractOld + QStringLiteral("; END"),
        trigger.arg(codes, QStringLiteral("update"),
                    QStringLiteral("UPDATE OF id, ") + listColumns.join(QStringLiteral(", ")), table) +
            listChanged + QStringLiteral(" AND ") + hadOrHasList + QStringLiteral(" BEGIN ") + removeOld +
            subtractOld + QStringLiteral("; ") + insertNew + addNew + QStringLiteral("; END"),
    };
    for (const char* event : {"insert", "delete", "update"}) {
        dropTriggerSql
            << QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_%2").arg(codes, QLatin1String(event));
    }
    emptySql = QStringLiteral("DELETE FROM %1.%2").arg(schema, codes);
    chunkEndSql = QStringLiteral("SELECT count(*) AS n, max(id) AS last FROM "
                                 "(SELECT id FROM main.%1 WHERE id > ? ORDER BY id LIMIT ?)")
                      .arg(table);
    chunkInsertSql = QStringLiteral("INSERT OR IGNORE INTO %1.%2 (code, row_id) SELECT j.value, t.id FROM "
                                    "main.%3 AS t, json_each(%4) AS j WHERE t.id > ? AND t.id <= ? AND %5")
                         .arg(schema, codes, table, listCall(listColumns, QStringLiteral("t")),
                              hasList(listColumns, QStringLiteral("t")));
    chunkChecksumSql =
        QStringLiteral(
            "UPDATE %1.barcode_index_state SET %2 = %2 + (SELECT coalesce(sum(%3), 0) FROM main.%4 "
            "AS t WHERE t.id > ? AND t.id <= ? AND %5)")
            .arg(schema, checksum, checksumCall(listColumns, QStringLiteral("t")), table,
                 hasList(listColumns, QStringLiteral("t")));
    checksumSql = QStringLiteral("SELECT coalesce(sum(%1), 0) AS checksum FROM main.%2 AS t WHERE %3")
                      .arg(checksumCall(listColumns, QStringLiteral("t")), table,
                           hasList(listColumns, QStringLiteral("t")));
    QStringList candidates;
    for (const QString& column : equalColumns) {
        candidates << QStringLiteral("SELECT min(id) AS id FROM main.%1 WHERE %2 = ?1").arg(table, column);
    }
    candidates << QStringLiteral("SELECT min(row_id) FROM %1.%2 WHERE code = ?2").arg(schema, codes);
    matchSql = QStringLiteral("SELECT * FROM main.%1 WHERE id = (SELECT min(id) FROM (%2))")
                   .arg(table, candidates.join(QStringLiteral(" UNION ALL ")));
}

// The two sides of the stamp and the build state, read together.
struct BarcodeIndex::Stamps {
    std::optional<qint64> database; // the database's stamp row
    std::optional<qint64> index;    // the stamp the index follows
    bool complete = false;
    qint64 dataVersion = 0;
};

namespace {

// Never destroyed: the builder's thread may still read them while a one-shot process runs its static
// destructors (the database manager that joins that thread is itself a static).
const BarcodeIndex::Table& itemsTable() {
    static const auto* table =
        new BarcodeIndex::Table(SysItemsTable::tableName, QStringLiteral("barcode_item_codes"),
                                QStringLiteral("items_done_up_to"), QStringLiteral("items_checksum"),
                                {QStringLiteral("barkod"), QStringLiteral("barkod2"),
                                 QStringLiteral("barkod3"), QStringLiteral("item_number")},
                                {QStringLiteral("barkod3")}, &SysItemsTable::getByBarcode);
    return *table;
}

const BarcodeIndex::Table& unitsTable() {
    static const auto* table = new BarcodeIndex::Table(
        SysItemsAltbirimlerTable::tableName, QStringLiteral("barcode_unit_codes"),
        QStringLiteral("units_done_up_to"), QStringLiteral("units_checksum"),
        {QStringLiteral("barkod"), QStringLiteral("barkod_kodu")},
        {QStringLiteral("barkod"), QStringLiteral("barkod_kodu")}, &SysItemsAltbirimlerTable::getByBarcode);
    return *table;
}

std::array<const BarcodeIndex::Table*, 2> indexedTables() {
    return {&itemsTable(), &unitsTable()};
}

// items_done_up_to / units_done_up_to: every row with a lower or equal id is indexed; null once the table
// is complete. complete: both tables are.
const QString kCreateStateSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS barcodes.barcode_index_state (one INTEGER PRIMARY KEY CHECK (one = 1), "
    "stamp INTEGER, complete INTEGER NOT NULL DEFAULT 0, items_done_up_to INTEGER DEFAULT 0, "
    "units_done_up_to INTEGER DEFAULT 0, items_checksum INTEGER NOT NULL DEFAULT 0, units_checksum INTEGER "
    "NOT NULL DEFAULT 0)");
const QString kSeedStateSql =
    QStringLiteral("INSERT OR IGNORE INTO barcodes.barcode_index_state (one) VALUES (1)");
const QString kReadStateSql = QStringLiteral(
    "SELECT stamp, complete, items_done_up_to, units_done_up_to, items_checksum, units_checksum "
    "FROM barcodes.barcode_index_state");
const QString kReadStampSql = QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?");

// Every table, every change: the first write of a transaction moves both stamps forward.
const char* const kStampedTables[] = {"sys_items", "sys_items_altbirimler", "sys_parametreler", "sys_sync"};
const char* const kEvents[] = {"INSERT", "UPDATE", "DELETE"};

QString stampTriggerName(const char* table, const char* event) {
    return QStringLiteral("barcode_stamp_%1_%2")
        .arg(QLatin1String(table), QString::fromLatin1(event).toLower());
}

// A flag per connection: set by the stamp triggers' first firing in a transaction, cleared when it ends.
struct StampFlag {
    bool stamped = false;
};

void stampPending(sqlite3_context* context, int, sqlite3_value**) {
    auto* flag = static_cast<StampFlag*>(sqlite3_user_data(context));
    sqlite3_result_int(context, flag->stamped ? 0 : 1);
    flag->stamped = true;
}

int clearOnCommit(void* flag) {
    static_cast<StampFlag*>(flag)->stamped = false;
    return 0;
}

void clearOnRollback(void* flag) {
    static_cast<StampFlag*>(flag)->stamped = false;
}

void registerFunctions(sqlite3* db, bool withStamp) {
    int rc = sqlite3_create_function_v2(db, kListFunction, -1,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                        &listCodes, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function_v2(db, kChecksumFunction, -1,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                        &listChecksum, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && withStamp) {
        // Owned by the connection: freed when it closes.
        auto* flag = new StampFlag;
        rc = sqlite3_create_function_v2(db, kStampFunction, 0, SQLITE_UTF8, flag, &stampPending, nullptr,
                                        nullptr, [](void* p) { delete static_cast<StampFlag*>(p); });
        sqlite3_commit_hook(db, &clearOnCommit, flag);
        sqlite3_rollback_hook(db, &clearOnRollback, flag);
    }
    if (rc != SQLITE_OK) {
        throwSqliteError(db, rc);
    }
}

void removeIndexFile(const QString& path) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(path + suffix);
    }
}

void detachQuietly(Executor& executor) {
    try {
        executor.execute(QStringLiteral("DETACH DATABASE barcodes"));
    } catch (const DatabaseError&) {
        // not attached, or already gone: the index stays unavailable either way
    }
}

// Another layout (an older program's file) or a new file: no tables of another layout stay, the stamps
// then ask for a build.
void dropIndexTables(Executor& executor) {
    for (const char* table : {"barcode_index_state", "barcode_item_codes", "barcode_unit_codes"}) {
        executor.execute(QStringLiteral("DROP TABLE IF EXISTS barcodes.") + QLatin1String(table));
    }
    executor.execute(QStringLiteral("PRAGMA barcodes.user_version = %1").arg(kFileFormat));
}

void warn(const QString& text) {
    qDebug().noquote() << QStringLiteral("[DatabaseManager] Barkod dizini: ") + text;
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

QString BarcodeIndex::filePathFor(const QString& databasePath) {
    return databasePath + QStringLiteral(".barcodes");
}

BarcodeIndex::Trust BarcodeIndex::install(Executor& executor) {
    m_available = false;
    m_trusted = false;
    m_seenVersion.reset();
    m_seenStamp.reset();
    m_foreignWrite = false;
    sqlite3* db = executor.connection().handle();
    registerFunctions(db, true);
    executor.execute(QStringLiteral("PRAGMA recursive_triggers = ON"));
    // The triggers make SQLite keep statement journals; in memory they cost no file writes.
    executor.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    if (!attachFile(executor)) {
        return Trust::unavailable;
    }
    try {
        ensureDatabaseStamp(executor);
        installTriggers(executor);
    } catch (const DatabaseError& error) {
        warn(QString::fromUtf8(error.what()));
        dropTriggers(executor);
        detachQuietly(executor);
        m_available = false;
        return Trust::unavailable;
    }
    if (check(executor) == Trust::untrusted) {
        // A first chunk at once: a new or small catalogue is then ready before the first lookup.
        inWriteTransaction(executor, [this](Executor& e) { buildStep(e); });
    }
    return check(executor);
}

bool BarcodeIndex::attachForBuilding(Executor& executor) {
    registerFunctions(executor.connection().handle(), false);
    return attachFile(executor);
}

// Attaches the index file and makes sure it has its tables; a damaged file is replaced by an empty one
// (which is then rebuilt), a file that cannot be written leaves the index unavailable.
bool BarcodeIndex::attachFile(Executor& executor) {
    const QString path = filePathFor(executor.connection().path());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            executor.execute(QStringLiteral("ATTACH DATABASE ? AS barcodes"), {path});
            try {
                if (sqlite3_db_readonly(executor.connection().handle(), kSchemaName) != 0) {
                    throw DatabaseError("the index file is read-only: " + path.toStdString());
                }
                executor.query(QStringLiteral("PRAGMA barcodes.journal_mode = WAL"));
                // Losing its last commits on a power cut only makes the stamps differ: no need to sync.
                executor.execute(QStringLiteral("PRAGMA barcodes.synchronous = NORMAL"));
                const auto format = executor.query(QStringLiteral("PRAGMA barcodes.user_version"));
                if (format.empty() || dbValueToInteger(format.front().begin()->second) != kFileFormat) {
                    dropIndexTables(executor);
                }
                executor.execute(kCreateStateSql);
                for (const Table* table : indexedTables()) {
                    executeAll(executor, table->createSql);
                }
                executor.execute(kSeedStateSql);
                executor.query(kReadStateSql);
                m_available = true;
                return true;
            } catch (...) {
                detachQuietly(executor);
                throw;
            }
        } catch (const DatabaseError& error) {
            warn(QString::fromUtf8(error.what()));
            if (attempt > 0 || !isDamageCode(error.code())) {
                return false;
            }
            removeIndexFile(path); // damaged: start an empty one, the stamps then ask for a rebuild
        }
    }
    return false;
}

void BarcodeIndex::installTriggers(Executor& executor) {
    for (const Table* table : indexedTables()) {
        executeAll(executor, table->triggerSql);
    }
    // The index's stamp follows only from where it was current: a stale index (a writer killed between the
    // two files' commits) stays stale instead of being declared current by the next write.
    const QString bump =
        QStringLiteral(
            " WHEN %1() BEGIN UPDATE barcode_index_state SET stamp = CASE WHEN stamp = (SELECT seq "
            "FROM sqlite_sequence WHERE name = '%2') THEN stamp + 1 END; UPDATE sqlite_sequence SET "
            "seq = seq + 1 WHERE name = '%2'; END")
            .arg(QLatin1String(kStampFunction), QLatin1String(kStampName));
    for (const char* table : kStampedTables) {
        for (const char* event : kEvents) {
            executor.execute(
                QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER %2 ON main.%3")
                    .arg(stampTriggerName(table, event), QLatin1String(event), QLatin1String(table)) +
                bump);
        }
    }
}

void BarcodeIndex::dropTriggers(Executor& executor) {
    for (const Table* table : indexedTables()) {
        executeAll(executor, table->dropTriggerSql);
    }
    for (const char* table : kStampedTables) {
        for (const char* event : kEvents) {
            executor.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.") + stampTriggerName(table, event));
        }
    }
}

// A database without a stamp row (new, or emptied by another program) gets one that starts at a random
// value, so an index file left from another database never matches it by chance.
void BarcodeIndex::ensureDatabaseStamp(Executor& executor) {
    if (!executor.query(kReadStampSql, {QLatin1String(kStampName)}).empty()) {
        return;
    }
    executor.execute(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?, random() >> 2 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM main.sqlite_sequence WHERE name = ?)"),
                     {QLatin1String(kStampName), QLatin1String(kStampName)});
}

// The index file is read first: a writer commits the database first, so an index newer than the
// database snapshot cannot be seen.
BarcodeIndex::Stamps BarcodeIndex::readStamps(Executor& executor) {
    Stamps stamps;
    const auto state = executor.query(kReadStateSql);
    if (!state.empty()) {
        stamps.index = dbValueToInteger(state.front().at(QStringLiteral("stamp")));
        stamps.complete = dbValueToInteger(state.front().at(QStringLiteral("complete"))).value_or(0) != 0;
    }
    const auto database = executor.query(kReadStampSql, {QLatin1String(kStampName)});
    if (!database.empty()) {
        stamps.database = dbValueToInteger(database.front().at(QStringLiteral("seq")));
    }
    const auto version = executor.query(QStringLiteral("PRAGMA main.data_version"));
    stamps.dataVersion = dbValueToInteger(version.front().begin()->second).value_or(0);
    // Another connection committed without moving the stamp: it wrote without the triggers.
    if (m_seenVersion && *m_seenVersion != stamps.dataVersion && m_seenStamp == stamps.database) {
        m_foreignWrite = true;
    }
    m_seenVersion = stamps.dataVersion;
    m_seenStamp = stamps.database;
    return stamps;
}

BarcodeIndex::Trust BarcodeIndex::check(Executor& executor) {
    m_trusted = false;
    if (!m_available) {
        return Trust::unavailable;
    }
    const Stamps stamps = readStamps(executor);
    m_trusted = !m_foreignWrite && stamps.complete && stamps.database && stamps.index == stamps.database;
    return m_trusted ? Trust::trusted : Trust::untrusted;
}

void BarcodeIndex::restart(Executor& executor, const Stamps& stamps) {
    for (const Table* table : indexedTables()) {
        executor.execute(table->emptySql);
    }
    executor.execute(QStringLiteral("UPDATE barcodes.barcode_index_state SET stamp = ?, complete = 0, "
                                    "items_done_up_to = 0, units_done_up_to = 0, items_checksum = 0, "
                                    "units_checksum = 0"),
                     {stamps.database ? DbValue(*stamps.database) : DbValue()});
    m_foreignWrite = false;
}

bool BarcodeIndex::prepareBuild(Executor& executor) {
    if (!m_available) {
        return true; // nothing to build
    }
    ensureDatabaseStamp(executor);
    const Stamps stamps = readStamps(executor);
    if (m_foreignWrite || !stamps.database || stamps.index != stamps.database) {
        restart(executor, stamps);
        return false;
    }
    return stamps.complete;
}

bool BarcodeIndex::buildStep(Executor& executor) {
    if (!m_available || prepareBuild(executor)) {
        return true;
    }
    const auto state = executor.query(kReadStateSql).front();
    if (dbValueToInteger(state.at(QStringLiteral("complete"))).value_or(0) != 0) {
        return true;
    }
    const qint64 chunk = m_chunkRows;
    for (const Table* table : indexedTables()) {
        const auto doneUpTo = dbValueToInteger(state.at(table->progressColumn));
        if (!doneUpTo) {
            continue; // this table is complete
        }
        const auto rows = executor.query(table->chunkEndSql, {*doneUpTo, chunk});
        const qint64 count = dbValueToInteger(rows.front().at(QStringLiteral("n"))).value_or(0);
        DbValue next; // null: complete; rows added from here on are indexed by the writers' triggers
        if (count > 0) {
            const qint64 last = *dbValueToInteger(rows.front().at(QStringLiteral("last")));
            executor.execute(table->chunkInsertSql, {*doneUpTo, last});
            executor.execute(table->chunkChecksumSql, {*doneUpTo, last});
            next = count < chunk ? DbValue() : DbValue(last);
        }
        executor.execute(
            QStringLiteral("UPDATE barcodes.barcode_index_state SET %1 = ?").arg(table->progressColumn),
            {next});
        if (!isNull(next)) {
            return false;
        }
    }
    executor.execute(QStringLiteral("UPDATE barcodes.barcode_index_state SET complete = 1 WHERE "
                                    "items_done_up_to IS NULL AND units_done_up_to IS NULL"));
    return true;
}

bool BarcodeIndex::audit(Executor& executor) {
    if (!m_available) {
        return true;
    }
    const Stamps stamps = readStamps(executor);
    if (!stamps.complete || !stamps.database || stamps.index != stamps.database) {
        return false; // not current: build
    }
    const Row state = executor.query(kReadStateSql).front();
    for (const Table* table : indexedTables()) {
        const auto recorded = dbValueToInteger(state.at(table->checksumColumn));
        const auto rows = executor.query(table->checksumSql);
        if (recorded != dbValueToInteger(rows.front().at(QStringLiteral("checksum")))) {
            m_foreignWrite = true; // written without the triggers while no connection watched
            return false;
        }
    }
    return true;
}

bool BarcodeIndex::dropIfDamaged(Executor& executor) {
    if (!m_available) {
        return false;
    }
    bool damaged = false;
    try {
        const auto rows = executor.query(QStringLiteral("PRAGMA barcodes.quick_check(1)"));
        damaged = rows.empty() || dbValueToText(rows.front().begin()->second) != QStringLiteral("ok");
    } catch (const DatabaseError& error) {
        damaged = isDamageCode(error.code());
    }
    if (!damaged) {
        return false;
    }
    warn(QStringLiteral("dosya bozuk, silindi; bir sonraki açılışta yeniden oluşturulacak"));
    m_available = false;
    m_trusted = false;
    try {
        dropTriggers(executor);
    } catch (const DatabaseError&) {
        // the triggers are only text in TEMP: dropping them does not read the damaged file
    }
    detachQuietly(executor);
    removeIndexFile(filePathFor(executor.connection().path()));
    return true;
}

void BarcodeIndex::detach(Executor& executor) {
    if (!m_available) {
        return;
    }
    dropTriggers(executor);
    for (const Table* table : indexedTables()) {
        executor.execute(table->emptySql);
    }
}

void BarcodeIndex::attach(Executor& executor) {
    if (!m_available) {
        return;
    }
    installTriggers(executor);
    // Nothing left to index: the empty index is complete, at a new stamp that other processes will follow.
    ensureDatabaseStamp(executor);
    executor.execute(QStringLiteral("UPDATE main.sqlite_sequence SET seq = seq + 1 WHERE name = ?"),
                     {QLatin1String(kStampName)});
    executor.execute(
        QStringLiteral("UPDATE barcodes.barcode_index_state SET complete = 1, items_done_up_to = NULL, "
                       "units_done_up_to = NULL, items_checksum = 0, units_checksum = 0, stamp = (SELECT seq "
                       "FROM main.sqlite_sequence WHERE name = ?)"),
        {QLatin1String(kStampName)});
    readStamps(executor); // our own commit: not a write by someone else
    m_foreignWrite = false;
}

std::optional<Row> BarcodeIndex::findItem(Executor& executor, const QString& barcode) const {
    return find(executor, itemsTable(), barcode);
}

std::optional<Row> BarcodeIndex::findAltBirim(Executor& executor, const QString& barcode) const {
    return find(executor, unitsTable(), barcode);
}

std::optional<Row> BarcodeIndex::find(Executor& executor, const Table& table, const QString& barcode) const {
    const QString b = barcode.trimmed();
    if (b.isEmpty() || !m_trusted || !indexAnswersExactly(b)) {
        return table.literal(executor, b);
    }
    const QString code = QString::fromUtf8(normalisedCode(b.toUtf8()));
    auto rows = executor.query(table.matchSql, {b, code});
    return rows.empty() ? std::nullopt : std::optional<Row>(std::move(rows.front()));
}

} // namespace tavrin
