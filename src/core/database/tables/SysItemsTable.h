#pragma once

#include "core/database/DbValue.h"

namespace tavrin {

class Executor;

// Products (sys_items). Synchronous: call inside DatabaseManager::run or ::transaction.
class SysItemsTable {
public:
    static const QString tableName;

    static void createTable(Executor& executor);
    static std::optional<Row> getItemByVexaId(Executor& executor, qint64 vexaId);
    // Update by server id when the product is stored, insert otherwise (conflict rule replace).
    // FormatError when "vexa_id" is not an integer or decimal integer text.
    static qint64 upsertItem(Executor& executor, const Row& row);
    // Deletes the product's alternate units, then the product; the number of products deleted.
    static qint64 deleteItemByVexaId(Executor& executor, qint64 vexaId);
    static qint64 getCount(Executor& executor);
};

} // namespace tavrin
