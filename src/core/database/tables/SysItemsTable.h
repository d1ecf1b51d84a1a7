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
    // upsertItem, returning the product's local id.
    static qint64 saveItem(Executor& executor, const Row& row);
    // Deletes the product's alternate units, then the product; the number of products deleted.
    static qint64 deleteItemByVexaId(Executor& executor, qint64 vexaId);
    static qint64 getCount(Executor& executor);

    // The product whose barkod, barkod2, barkod3 or item_number is the trimmed barcode, or whose barkod3
    // list holds it (spaces and ASCII case ignored; "%" and "_" are plain characters); the lowest local id
    // wins. The literal scan: the kiosk goes through BarcodeIndex, which gives the same answer without
    // scanning.
    static std::optional<Row> getByBarcode(Executor& executor, const QString& barcode);
    static std::optional<Row> getItemById(Executor& executor, qint64 id);
};

} // namespace tavrin
