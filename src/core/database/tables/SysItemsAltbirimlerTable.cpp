/*
 * Defines the sys_items_altbirimler table and its writes, deletes and look-ups. Rows carry two
 * outside keys: vexa_id, by which upsertAltBirim finds the row to update, and item_id, which ties
 * them to a product's local id. SysItemsTable calls deleteByItemId before it deletes a product.
 */
#include "core/database/tables/SysItemsAltbirimlerTable.h"

#include "core/database/Executor.h"
#include "core/database/tables/TableHelpers.h"

namespace tavrin {

const QString SysItemsAltbirimlerTable::tableName = QStringLiteral("sys_items_altbirimler");

void SysItemsAltbirimlerTable::createTable(Executor& executor) {
    // Factors and prices are TEXT columns, so SQLite stores a bound number as text and it reads
    // back as a QString. The timestamp defaults apply only when an insert leaves the column out;
    // an update does not refresh edit_datetime by itself.
    createTableWithIndexes(
        executor, tableName,
        QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "vexa_id INTEGER NOT NULL UNIQUE, "
                       "item_id INTEGER NOT NULL, "
                       "firmaid INTEGER, "
                       "ana_birim TEXT, "
                       "alt_birim TEXT, "
                       "carpan TEXT, "
                       "fiyat_1 TEXT, fiyat_2 TEXT, fiyat_3 TEXT, fiyat_4 TEXT, fiyat_5 TEXT, "
                       "fiyatkur_1 TEXT, fiyatkur_2 TEXT, fiyatkur_3 TEXT, fiyatkur_4 TEXT, "
                       "fiyatkur_5 TEXT, "
                       "barkod TEXT, "
                       "barkod_kodu TEXT, "
                       "insert_datetime TEXT DEFAULT CURRENT_TIMESTAMP, "
                       "edit_datetime TEXT DEFAULT CURRENT_TIMESTAMP"),
        {{"idx_sys_items_altbirimler_vexa_id", "vexa_id"},
         {"idx_sys_items_altbirimler_item_id", "item_id"},
         {"idx_sys_items_altbirimler_barkod", "barkod"},
         {"idx_sys_items_altbirimler_barkod_kodu", "barkod_kodu"}});
}

qint64 SysItemsAltbirimlerTable::upsertAltBirim(Executor& executor, const Row& row) {
    return upsertByServerId(executor, tableName, row);
}

// Takes the product's local id, not its vexa_id, and returns 0 when the product has no alternate
// units.
qint64 SysItemsAltbirimlerTable::deleteByItemId(Executor& executor, qint64 itemId) {
    // A DELETE on a table with row triggers always sets up a statement journal, and most products have no
    // alternate units: a look-up in the item_id index first is far cheaper.
    if (!executor.queryInteger(
            QStringLiteral("SELECT 1 FROM sys_items_altbirimler WHERE item_id = ? LIMIT 1"), {itemId})) {
        return 0;
    }
    return executor.remove(tableName, QStringLiteral("item_id = ?"), {itemId});
}

std::optional<Row> SysItemsAltbirimlerTable::getByBarcode(Executor& executor, const QString& barcode) {
    // The first list names the columns compared as a whole, the second those also searched as
    // lists; here both columns are in both.
    return findFirstByBarcode(executor, tableName, {"barkod", "barkod_kodu"}, {"barkod", "barkod_kodu"},
                              barcode);
}

std::vector<Row> SysItemsAltbirimlerTable::getByItemId(Executor& executor, qint64 itemId) {
    // The explicit order keeps the result stable, since SQLite promises none without ORDER BY.
    return executor.queryTable(tableName, QStringLiteral("item_id = ?"), {itemId}, QStringLiteral("id ASC"));
}

} // namespace tavrin
