#pragma once

#include "core/database/DbValue.h"

namespace tavrin {

class Executor;

// Alternate units and packs of products (sys_items_altbirimler); item_id is the product's local id.
class SysItemsAltbirimlerTable {
public:
    static const QString tableName;

    static void createTable(Executor& executor);
    // Update by server id when stored, insert otherwise (conflict rule replace). FormatError on a bad
    // "vexa_id".
    static qint64 upsertAltBirim(Executor& executor, const Row& row);
    static qint64 deleteByItemId(Executor& executor, qint64 itemId);
};

} // namespace tavrin
