/*
 * Turns a barcode into a product result, or into none, through a job on the database's lookup
 * side. The coroutines only prepare the input and await the job; the static methods do the reading
 * on the executor it gets. Within a search the price tier is settled first, then the barcode is
 * tried as a product's and after that as an alternate unit's.
 */
#include "core/database/BarcodeLookup.h"

#include "core/database/BarcodeIndex.h"
#include "core/database/DatabaseManager.h"
#include "core/database/ProductResultBuilder.h"
#include "core/database/SqliteConnection.h"
#include "core/database/Transactions.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"

namespace tavrin {

namespace {

std::optional<qint64> integerColumn(const Row& row, const QString& column) {
    const auto value = presentValue(row, column);
    return value ? dbValueToInteger(*value) : std::nullopt;
}

} // namespace

BarcodeLookup::BarcodeLookup(DatabaseManager& db)
    : m_db(db) {}

QCoro::Task<std::optional<ProductLookupResult>>
BarcodeLookup::searchByBarcode(QString barcode, std::optional<qint64> firmaId, std::optional<qint64> subeId) {
    // Only the ends are trimmed here; a barcode of nothing but spaces gives no result and starts
    // no job.
    const QString b = barcode.trimmed();
    if (b.isEmpty()) {
        co_return std::nullopt;
    }
    auto lookup = m_db.runLookup(
        [b, firmaId, subeId, storage = ProductResultBuilder::storageBaseUrl()](Executor& executor) {
            std::optional<ProductLookupResult> result;
            // The index state, the tier and the rows are read from one snapshot, so a suspension
            // or download committed meanwhile cannot mix old and new data in a result.
            inReadTransaction(executor, [&](Executor& e) {
                result = lookUp(e, BarcodeIndex::current(e), b, activePriceTier(e, firmaId, subeId), storage);
            });
            return result;
        });
    co_return co_await lookup;
}

QCoro::Task<int> BarcodeLookup::getActivePriceTier(std::optional<qint64> firmaId,
                                                   std::optional<qint64> subeId) {
    auto reading = m_db.runLookup(
        [firmaId, subeId](Executor& executor) { return activePriceTier(executor, firmaId, subeId); });
    co_return co_await reading;
}

int BarcodeLookup::activePriceTier(Executor& executor, std::optional<qint64> firmaId,
                                   std::optional<qint64> subeId) {
    if (!firmaId) {
        return 1;
    }
    const std::optional<QString> branch =
        subeId ? std::optional<QString>(QString::number(*subeId)) : std::nullopt;
    const auto row =
        SysParametrelerTable::getByFirmaSubeAndKod(executor, *firmaId, branch, QLatin1String(priceTierCode));
    const auto tier = row ? integerColumn(*row, QStringLiteral("deger")) : std::nullopt;
    // A stored 3 gives 3; 0, 6, a missing row or a value that is no integer gives 1.
    return tier && *tier >= 1 && *tier <= 5 ? int(*tier) : 1;
}

std::optional<ProductLookupResult> BarcodeLookup::lookUp(Executor& executor, const BarcodeIndex& index,
                                                         const QString& barcode, int tier,
                                                         const QString& storageBase) {
    // A product match ends the search, even when its id cannot be read; the result is then built
    // without units.
    if (const auto item = index.findItem(executor, barcode)) {
        const auto id = integerColumn(*item, QStringLiteral("id"));
        const auto units = id ? SysItemsAltbirimlerTable::getByItemId(executor, *id) : std::vector<Row>{};
        return ProductResultBuilder::buildResultFromItemRecord(*item, units, barcode, tier, storageBase);
    }
    const auto unit = index.findAltBirim(executor, barcode);
    const auto itemId = unit ? integerColumn(*unit, QStringLiteral("item_id")) : std::nullopt;
    const auto item = itemId ? SysItemsTable::getItemById(executor, *itemId) : std::nullopt;
    // Also reached when a unit matches but its product is not found. Past this point unit is set,
    // since item could only come from it.
    if (!item) {
        return std::nullopt;
    }
    return ProductResultBuilder::buildResultFromAltBirimRecord(*item, *unit, barcode, tier, storageBase);
}

} // namespace tavrin
