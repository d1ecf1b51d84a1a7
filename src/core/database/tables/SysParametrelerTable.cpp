/*
 * Stores parameters by company (firmaid), optional branch (subeid) and code (kod), and reads them
 * with a fallback from branch to company. upsertParametre matches the exact branch or its absence,
 * so saving a company-wide value leaves branch rows alone.
 */
#include "core/database/tables/SysParametrelerTable.h"

#include "core/database/Executor.h"
#include "core/database/tables/TableHelpers.h"

namespace tavrin {

const QString SysParametrelerTable::tableName = QStringLiteral("sys_parametreler");

void SysParametrelerTable::createTable(Executor& executor) {
    // No UNIQUE constraint covers firmaid, subeid and kod, so the table itself accepts duplicates;
    // only the match in upsertParametre avoids them.
    createTableWithIndexes(
        executor, tableName,
        QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "vexa_id INTEGER, "
                       "firmaid INTEGER, "
                       "subeid TEXT, "
                       "kod TEXT NOT NULL, "
                       "deger TEXT, "
                       "aciklama TEXT, "
                       "insert_datetime TEXT DEFAULT CURRENT_TIMESTAMP, "
                       "edit_datetime TEXT DEFAULT CURRENT_TIMESTAMP"),
        {{"idx_sys_parametreler_kod", "kod"}, {"idx_sys_parametreler_firmaid", "firmaid"}});
}

qint64 SysParametrelerTable::upsertParametre(Executor& executor, const Row& row) {
    const auto firmaId = presentValue(row, QStringLiteral("firmaid"));
    const auto kod = presentValue(row, QStringLiteral("kod"));
    if (!firmaId || !kod) {
        return executor.insert(tableName, row);
    }
    const auto subeId = presentValue(row, QStringLiteral("subeid"));
    // Made text to suit the TEXT column subeid; without a branch it is bound as NULL.
    const DbValue branch = subeId ? DbValue(dbValueToText(*subeId)) : DbValue();
    return updateOrInsert(
        executor, tableName, row,
        QStringLiteral("firmaid = ? AND (subeid = ? OR (subeid IS NULL AND ? IS NULL)) AND kod = ?"),
        {toServerId(*firmaId), branch, branch, dbValueToText(*kod)});
}

std::optional<Row> SysParametrelerTable::getByFirmaSubeAndKod(Executor& executor, qint64 firmaId,
                                                              const std::optional<QString>& subeId,
                                                              const QString& kod) {
    // An empty branch counts as none and goes straight to the company-wide row. For branch "2", a
    // row with subeid 2 wins, and the company-wide one is read only when that is missing.
    if (subeId && !subeId->isEmpty()) {
        if (auto branchRow =
                findFirstRow(executor, tableName, QStringLiteral("firmaid = ? AND subeid = ? AND kod = ?"),
                             {firmaId, *subeId, kod})) {
            return branchRow;
        }
    }
    return findFirstRow(executor, tableName,
                        QStringLiteral("firmaid = ? AND (subeid IS NULL OR subeid = '') AND kod = ?"),
                        {firmaId, kod});
}

} // namespace tavrin
