/*
 * Defines the sys_items table and its writes, deletes, counts and look-ups. A product has two
 * keys: vexa_id, which comes with the data and decides between update and insert, and id, which
 * SQLite assigns locally and alternate units refer to as item_id. Deleting a product therefore
 * goes from vexa_id to id first, to reach its alternate units. Shared helpers do the matching and
 * writing, and this class supplies the table name, columns and conditions.
 */
#include "core/database/tables/SysItemsTable.h"

#include "core/database/Executor.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/TableHelpers.h"

namespace tavrin {

const QString SysItemsTable::tableName = QStringLiteral("sys_items");

void SysItemsTable::createTable(Executor& executor) {
    // vexa_id, name and firmaid are NOT NULL, so a new row must bring all three. Prices and tax
    // rates are TEXT, so numbers are stored and read back as text. The indexed barcode columns and
    // item_number are the ones getByBarcode searches.
    createTableWithIndexes(executor, tableName,
                           QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "vexa_id INTEGER NOT NULL UNIQUE, "
                                          "name TEXT NOT NULL, "
                                          "unit TEXT, "
                                          "sales_price TEXT, sales_price2 TEXT, sales_price3 TEXT, "
                                          "sales_price4 TEXT, sales_price5 TEXT, "
                                          "item_number TEXT, "
                                          "sales_tax TEXT, "
                                          "purchase_tax TEXT, "
                                          "type TEXT, "
                                          "negative_stock TEXT, "
                                          "status TEXT, "
                                          "barkod TEXT, "
                                          "barkod2 TEXT, "
                                          "barkod3 TEXT, "
                                          "urungrubu TEXT, "
                                          "grupid TEXT, "
                                          "fiyatkur TEXT, fiyatkur2 TEXT, fiyatkur3 TEXT, fiyatkur4 TEXT, "
                                          "fiyatkur5 TEXT, "
                                          "firmaid INTEGER NOT NULL, "
                                          "marka_isim TEXT, "
                                          "hizli_satis TEXT, "
                                          "documents TEXT, "
                                          "insert_datetime TEXT DEFAULT CURRENT_TIMESTAMP, "
                                          "edit_datetime TEXT DEFAULT CURRENT_TIMESTAMP"),
                           {{"idx_sys_items_vexa_id", "vexa_id"},
                            {"idx_sys_items_barkod", "barkod"},
                            {"idx_sys_items_barkod2", "barkod2"},
                            {"idx_sys_items_barkod3", "barkod3"},
                            {"idx_sys_items_item_number", "item_number"}});
}

// Looks up by vexa_id, which is UNIQUE, so at most one row can match; getItemById takes the local
// id instead.
std::optional<Row> SysItemsTable::getItemByVexaId(Executor& executor, qint64 vexaId) {
    return findFirstRow(executor, tableName, QStringLiteral("vexa_id = ?"), {vexaId});
}

qint64 SysItemsTable::upsertItem(Executor& executor, const Row& row) {
    return upsertByServerId(executor, tableName, row);
}

// Returns the local id, the value alternate units need in item_id, so a caller can save a product
// and then its units.
qint64 SysItemsTable::saveItem(Executor& executor, const Row& row) {
    return writeByServerId(executor, tableName, row).localId;
}

// For a product with vexa_id 500 and id 7, this removes the alternate units with item_id 7, then
// the product with vexa_id 500. It opens no transaction itself, so the two deletes succeed or fail
// together only inside the caller's.
qint64 SysItemsTable::deleteItemByVexaId(Executor& executor, qint64 vexaId) {
    // Read before anything is deleted, as the product's row is the only link from vexa_id to the
    // local id.
    const auto item = getItemByVexaId(executor, vexaId);
    // Without a stored product there are no units to look for, and the delete below simply matches
    // nothing.
    if (const auto id = item ? presentValue(*item, QStringLiteral("id")) : std::nullopt) {
        SysItemsAltbirimlerTable::deleteByItemId(executor, toServerId(*id));
    }
    return executor.remove(tableName, QStringLiteral("vexa_id = ?"), {vexaId});
}

qint64 SysItemsTable::getCount(Executor& executor) {
    const auto rows = executor.query(QStringLiteral("SELECT COUNT(*) as cnt FROM sys_items"));
    if (rows.empty() || rows.front().empty()) {
        return 0;
    }
    // A missing count or one that does not convert to an integer gives 0.
    return dbValueToInteger(rows.front().begin()->second).value_or(0);
}

std::optional<Row> SysItemsTable::getByBarcode(Executor& executor, const QString& barcode) {
    // All four columns are compared as a whole, but only barkod3 is also searched as a list. A
    // barcode inside a longer barkod or item_number is therefore not found.
    return findFirstByBarcode(executor, tableName, {"barkod", "barkod2", "barkod3", "item_number"},
                              {"barkod3"}, barcode);
}

std::optional<Row> SysItemsTable::getItemById(Executor& executor, qint64 id) {
    return findFirstRow(executor, tableName, QStringLiteral("id = ?"), {id});
}

} // namespace tavrin
