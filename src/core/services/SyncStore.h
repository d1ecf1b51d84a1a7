#pragma once

#include "core/database/DatabaseManager.h"
#include "core/database/DbValue.h"
#include "core/services/ProductRowMapper.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace tavrin {

class ProductRecordsModel;
class SyncRunGuard;

// What one product page left in the database.
struct SavedProducts {
    qint64 count = 0;             // product rows written
    std::vector<qint64> validIds; // server ids of the products read whose id is 1 or more
};

// The synchronization's writes. Records are read and mapped to rows on pool threads, so a
// page of products never holds the UI thread, nor the worker's lookups, for its JSON reading. Every unit of
// writing first passes the run's checkpoint (a stopped run writes nothing more) and is one job of its own on
// the worker, so a lookup queued behind a run waits for one unit at most, never for the whole run.
class SyncStore {
public:
    using Records = std::shared_ptr<const nlohmann::ordered_json>;
    using Products = std::shared_ptr<const std::vector<ProductRecordsModel>>;
    using MappedProducts = std::shared_ptr<std::vector<ProductRows>>;
    // Change-log rows per transaction: a few milliseconds of work each.
    static constexpr std::size_t kChangeRowsPerUnit = 250;
    // Products (with their alternate units and barcode index entries) per transaction.
    static constexpr std::size_t kProductsPerUnit = 50;

    SyncStore(DatabaseManager& database, SyncRunGuard& guard);

    // Every JSON-object element of `records` is read as a product (an unreadable one throws and nothing of
    // the page is written), then each with an id is written with its alternate units, which replace the
    // stored ones, kProductsPerUnit products to a transaction.
    QCoro::Task<SavedProducts> saveProductListToDatabase(Records records, qint64 company);
    // Every JSON-object element read as a product, on a pool thread; WireFormatError (with its text) for an
    // unreadable one.
    static QCoro::Task<Products> readProducts(Records records);
    // Writes mapped products, as saveProductListToDatabase does after reading and mapping; with shared
    // commits (a first download), the units' commits are DatabaseManager's to make: see commitSharedUnits().
    // With an `order`, the units follow those of the pages given it before (DatabaseManager::ChainOrder).
    QCoro::Task<SavedProducts>
    saveProductRows(MappedProducts products,
                    DatabaseManager::Commits commits = DatabaseManager::Commits::each,
                    DatabaseManager::ChainOrder* order = nullptr);
    // One transaction; each product goes with its alternate units.
    QCoro::Task<void> deleteProductListFromDatabase(std::vector<qint64> ids);
    // One transaction over the JSON-object elements of `records`.
    QCoro::Task<void> saveParameters(Records records, qint64 company, std::optional<qint64> branch);
    // Change-log rows, kChangeRowsPerUnit to a transaction.
    QCoro::Task<void> saveChangeEntries(std::vector<Row> rows);
    // Marks the entries used, kChangeRowsPerUnit to a statement.
    QCoro::Task<void> markAsUsed(std::vector<qint64> changeIds);

private:
    // Writes items [from, to) of a list in a transaction of its own.
    using UnitWriter = std::function<void(Executor& executor, std::size_t from, std::size_t to)>;

    // `count` items in units of kChangeRowsPerUnit, each unit after the run's checkpoint.
    QCoro::Task<void> writeCheckedUnits(std::size_t count, UnitWriter write);
    // The products with an id mapped to rows on a pool thread, where the products are also freed; their
    // edit_datetime is the time of the mapping.
    static QCoro::Task<MappedProducts> mapProducts(Products products, qint64 company);

    DatabaseManager& m_database;
    SyncRunGuard& m_guard;
};

} // namespace tavrin
