#pragma once

#include "core/database/DbValue.h"

#include <vector>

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

    // The alternate unit whose barkod or barkod_kodu is the trimmed barcode or holds it as a list entry
    // (spaces and ASCII case ignored; "%" and "_" are plain characters); the lowest local id wins. The
    // literal scan, as SysItemsTable's.
    static std::optional<Row> getByBarcode(Executor& executor, const QString& barcode);
    // The product's alternate units in local id order.
    static std::vector<Row> getByItemId(Executor& executor, qint64 itemId);
};

} // namespace tavrin
