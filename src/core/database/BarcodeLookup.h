#pragma once

#include "core/models/ProductLookupResult.h"

#include <QCoroTask>
#include <optional>

namespace tavrin {

class BarcodeIndex;
class DatabaseManager;
class Executor;

// The kiosk's barcode lookup on one DatabaseManager: active price tier, product or alternate-unit match
// and the result built from them, all in one read transaction on the lookups' own connection (it waits for
// no job of the database worker), through the barcode
// index (BarcodeIndex) unless a first download has suspended it.
class BarcodeLookup {
public:
    explicit BarcodeLookup(DatabaseManager& db);

    static constexpr const char* priceTierCode = "6-6";

    QCoro::Task<std::optional<ProductLookupResult>>
    searchByBarcode(QString barcode, std::optional<qint64> firmaId, std::optional<qint64> subeId);
    QCoro::Task<int> getActivePriceTier(std::optional<qint64> firmaId, std::optional<qint64> subeId);

    // Parameter "6-6" of the branch, else of the company: its trimmed decimal value when 1 to 5, else 1;
    // 1 without a firm id.
    static int activePriceTier(Executor& executor, std::optional<qint64> firmaId,
                               std::optional<qint64> subeId);
    // Product match first, then alternate unit and its product; none when nothing matches. Uses the index
    // as `index` allows.
    static std::optional<ProductLookupResult> lookUp(Executor& executor, const BarcodeIndex& index,
                                                     const QString& barcode, int tier,
                                                     const QString& storageBase);

private:
    DatabaseManager& m_db;
};

} // namespace tavrin
