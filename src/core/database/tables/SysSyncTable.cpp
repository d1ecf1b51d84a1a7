/*
 * Creates the sys_sync table and writes to it in two ways: a single entry is updated or inserted
 * by its server id, and a list of entries is flagged as used. Both writes find their entries by
 * vexa_id; the local id is assigned by SQLite. The functions keep no state and work on the
 * Executor handed in, so createTable has to come before the writes.
 */
#include "core/database/tables/SysSyncTable.h"

#include "core/database/ArgumentError.h"
#include "core/database/Executor.h"
#include "core/database/tables/TableHelpers.h"

#include <QStringList>
#include <algorithm>

namespace tavrin {

namespace {

// Stays well below SQLite's limit on bound parameters per statement.
constexpr size_t kIdsPerStatement = 500;

} // namespace

const QString SysSyncTable::tableName = QStringLiteral("sys_sync");

void SysSyncTable::createTable(Executor& executor) {
    // UNIQUE on vexa_id keeps one entry per server id. The flags are text, which is why
    // markMultipleAsUsed binds "1" as a string.
    createTableWithIndexes(executor, tableName,
                           QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "vexa_id INTEGER NOT NULL UNIQUE, "
                                          "firmaid TEXT, "
                                          "record_id TEXT, "
                                          "record_change_datetime TEXT, "
                                          "modul TEXT, "
                                          "tip TEXT, "
                                          "tur TEXT, "
                                          "is_used TEXT NOT NULL DEFAULT '0', "
                                          "is_entegrated TEXT NOT NULL DEFAULT '0', "
                                          "insert_datetime TEXT DEFAULT CURRENT_TIMESTAMP, "
                                          "edit_datetime TEXT DEFAULT CURRENT_TIMESTAMP"),
                           {{"idx_sys_sync_vexa_id", "vexa_id"},
                            {"idx_sys_sync_record_id", "record_id"},
                            {"idx_sys_sync_is_used", "is_used"}});
}

qint64 SysSyncTable::upsertSysSyncByVexaId(Executor& executor, const Row& row) {
    const auto vexaId = presentValue(row, QStringLiteral("vexa_id"));
    if (!vexaId) {
        throw ArgumentError("upsertSysSyncByVexaId için vexa_id gereklidir.");
    }
    // toServerId gives the integer that the lookup binds; the row itself is written as it came,
    // vexa_id included.
    return updateOrInsert(executor, tableName, row, QStringLiteral("vexa_id = ?"), {toServerId(*vexaId)});
}

qint64 SysSyncTable::markMultipleAsUsed(Executor& executor, const std::vector<qint64>& vexaIds) {
    qint64 changed = 0;
    // 1200 ids become three updates of 500, 500 and 200. An empty list never enters the loop, so
    // no empty IN () is built.
    for (size_t start = 0; start < vexaIds.size(); start += kIdsPerStatement) {
        const size_t count = std::min(kIdsPerStatement, vexaIds.size() - start);
        QStringList marks;
        DbArgs args;
        for (size_t i = start; i < start + count; ++i) {
            marks << QStringLiteral("?");
            args.push_back(vexaIds[i]);
        }
        changed += executor.update(
            tableName, {{QStringLiteral("is_used"), QStringLiteral("1")}},
            QStringLiteral("vexa_id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), args);
    }
    return changed;
}

} // namespace tavrin
