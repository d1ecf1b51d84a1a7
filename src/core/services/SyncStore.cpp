/*
 * Carries a run's records into the local database. Product JSON is parsed and mapped to rows on
 * pool threads, then written by the database worker in small transactions;
 * saveProductListToDatabase chains these steps, while saveProductRows also takes rows mapped
 * beforehand. Product units ask the run guard on the worker itself, whereas the other writers
 * await its checkpoint before they queue a transaction. Each transaction stands alone, so units
 * written before a stop or an error are not undone by it.
 */
#include "core/services/SyncStore.h"

#include "core/database/DatabaseManager.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"
#include "core/database/tables/SysSyncTable.h"
#include "core/models/ProductRecordsModel.h"
#include "core/services/ParameterRowMapper.h"
#include "core/services/ProductPageReader.h"
#include "core/services/ProductRowMapper.h"
#include "core/services/SyncRunGuard.h"
#include "core/state/OnPoolThread.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

// The product row, then its alternate units replaced by the page's ones.
void writeProduct(Executor& executor, ProductRows& product) {
    // The item goes first because its local id links the units to it. Clearing the stored units
    // before the upserts also removes those the page no longer lists.
    const qint64 itemId = SysItemsTable::saveItem(executor, product.item);
    SysItemsAltbirimlerTable::deleteByItemId(executor, itemId);
    for (Row& unit : product.units) {
        unit[QStringLiteral("item_id")] = itemId;
        SysItemsAltbirimlerTable::upsertAltBirim(executor, unit);
    }
}

} // namespace

SyncStore::SyncStore(DatabaseManager& database, SyncRunGuard& guard)
    : m_database(database)
    , m_guard(guard) {}

QCoro::Task<SyncStore::Products> SyncStore::readProducts(Records records) {
    // The closure holds its own share of the JSON, which keeps it alive on the pool thread
    // whatever the caller does with its pointer.
    auto reading = onPoolThread([records = std::move(records)] {
        return std::make_shared<const std::vector<ProductRecordsModel>>(
            ProductPageReader::productsOf(*records));
    });
    co_return co_await reading;
}

QCoro::Task<SavedProducts> SyncStore::saveProductListToDatabase(Records records, qint64 company) {
    // The whole page is read first, so an unreadable record fails it before anything is written.
    auto reading = readProducts(std::move(records));
    Products products = co_await reading;
    auto mapping = mapProducts(std::move(products), company);
    MappedProducts mapped = co_await mapping;
    auto saving = saveProductRows(std::move(mapped));
    co_return co_await saving;
}

QCoro::Task<SyncStore::MappedProducts> SyncStore::mapProducts(Products products, qint64 company) {
    auto mapping = onPoolThread([products = std::move(products), company]() mutable {
        // Taken once, so all rows of a page carry the same edit time.
        const QString editedAt = ProductRowMapper::editDatetime(QDateTime::currentDateTime());
        auto mapped = std::make_shared<std::vector<ProductRows>>();
        // An upper bound for the usual case of one entry per product; products without an id add
        // none.
        mapped->reserve(products->size());
        for (const ProductRecordsModel& product : *products) {
            ProductRowMapper::addRowsOf(*mapped, product, company, editedAt);
        }
        products.reset(); // freed here, not on the calling thread
        return mapped;
    });
    co_return co_await mapping;
}

QCoro::Task<SavedProducts> SyncStore::saveProductRows(MappedProducts products,
                                                      DatabaseManager::Commits commits,
                                                      DatabaseManager::ChainOrder* order) {
    // Rounds up so that a last, partly filled unit counts: 120 products give (120 + 49) / 50 = 3
    // units, of 50, 50 and 20.
    const std::size_t units = (products->size() + kProductsPerUnit - 1) / kProductsPerUnit;
    // An empty page ends here without a checkpoint or a transaction.
    if (units == 0) {
        co_return SavedProducts{};
    }
    // One slot per unit, sized up front: the worker fills the slot of its index, and this
    // coroutine reads them only after the await below.
    auto saved = std::make_shared<std::vector<SavedProducts>>(units);
    // Each unit checks on the worker, right before it writes, that the run may still write; the units follow
    // one another there without a round trip to this thread.
    auto mayWrite = m_guard.workerCheckpoint();
    auto saving = m_database.transactionsInTurn(
        units,
        [products, saved, mayWrite](Executor& executor, std::size_t index) {
            // Must stay ahead of the first write: a throw here leaves the unit with nothing
            // written.
            mayWrite();
            SavedProducts& unit = (*saved)[index];
            // The last unit is cut at the list's end: with 120 products, index 2 covers 100 up to
            // min(120, 150) = 120.
            const std::size_t end = std::min(products->size(), (index + 1) * kProductsPerUnit);
            for (std::size_t i = index * kProductsPerUnit; i < end; ++i) {
                ProductRows& product = (*products)[i];
                // A row whose server id is below 1 is still written and counted; only its id is
                // kept out of validIds.
                if (product.serverId >= 1) {
                    unit.validIds.push_back(product.serverId);
                }
                writeProduct(executor, product);
                ++unit.count;
            }
        },
        commits, order);
    co_await saving;
    // Gives up this share of the rows, so that freeing a page of them need not burden the calling
    // thread.
    releaseOnPoolThread(std::move(products));
    SavedProducts total;
    // Joined in unit order, so validIds keeps the order of the page.
    for (const SavedProducts& unit : *saved) {
        total.count += unit.count;
        total.validIds.insert(total.validIds.end(), unit.validIds.begin(), unit.validIds.end());
    }
    co_return total;
}

QCoro::Task<void> SyncStore::deleteProductListFromDatabase(std::vector<qint64> ids) {
    // A stopped run throws at this await, before the transaction is queued.
    auto checking = m_guard.checkpoint();
    co_await checking;
    auto deleting = m_database.transaction([ids](Executor& executor) {
        for (qint64 id : ids) {
            SysItemsTable::deleteItemByVexaId(executor, id);
        }
    });
    co_await deleting;
}

QCoro::Task<void> SyncStore::saveParameters(Records records, qint64 company, std::optional<qint64> branch) {
    auto checking = m_guard.checkpoint();
    co_await checking;
    auto saving = m_database.transaction([records, company, branch](Executor& executor) {
        // Elements that are not objects are skipped without an error, unlike a product that cannot
        // be read, which fails its page.
        for (const auto& element : *records) {
            if (element.is_object()) {
                SysParametrelerTable::upsertParametre(
                    executor, ParameterRowMapper::parameterRow(element, company, branch));
            }
        }
    });
    co_await saving;
}

QCoro::Task<void> SyncStore::saveChangeEntries(std::vector<Row> rows) {
    // The writer is copied into every unit's transaction; sharing the rows makes such a copy cheap
    // and keeps them alive until the last unit is done.
    auto rowsShared = std::make_shared<std::vector<Row>>(std::move(rows));
    auto writing = writeCheckedUnits(rowsShared->size(),
                                     [rowsShared](Executor& executor, std::size_t from, std::size_t to) {
                                         for (std::size_t i = from; i < to; ++i) {
                                             SysSyncTable::upsertSysSyncByVexaId(executor, (*rowsShared)[i]);
                                         }
                                     });
    co_await writing;
}

QCoro::Task<void> SyncStore::markAsUsed(std::vector<qint64> changeIds) {
    auto ids = std::make_shared<std::vector<qint64>>(std::move(changeIds));
    auto writing =
        writeCheckedUnits(ids->size(), [ids](Executor& executor, std::size_t from, std::size_t to) {
            // Copies just this unit's ids, from included and to excluded, for one statement.
            SysSyncTable::markMultipleAsUsed(
                executor, std::vector<qint64>(ids->begin() + static_cast<std::ptrdiff_t>(from),
                                              ids->begin() + static_cast<std::ptrdiff_t>(to)));
        });
    co_await writing;
}

QCoro::Task<void> SyncStore::writeCheckedUnits(std::size_t count, UnitWriter write) {
    // 600 items run as 0-250, 250-500 and 500-600. The checkpoint is repeated for each, so a stop
    // takes effect between units; a count of 0 does nothing at all.
    for (std::size_t from = 0; from < count; from += kChangeRowsPerUnit) {
        const std::size_t to = std::min(count, from + kChangeRowsPerUnit);
        auto checking = m_guard.checkpoint();
        co_await checking;
        auto writing =
            m_database.transaction([write, from, to](Executor& executor) { write(executor, from, to); });
        // Awaited before the loop goes on, so units are written in list order and a failed one
        // keeps the later ones from starting.
        co_await writing;
    }
}

} // namespace tavrin
