#pragma once

#include "core/models/ProductLookupResult.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace tavrin {

class BarcodeIndex;
class DatabaseManager;
class Executor;

// The kiosk's barcode lookup on one DatabaseManager: active price tier, product or alternate-unit match
// and the result built from them, all in one unit of work on the database worker. Keeps the connection's
// barcode index: installed after every open, completed in chunks on the worker (other work runs between
// the chunks) for a large catalogue.
class BarcodeLookup {
public:
    explicit BarcodeLookup(DatabaseManager& db); // registers the index as an open hook of `db`
    ~BarcodeLookup();
    BarcodeLookup(const BarcodeLookup&) = delete;
    BarcodeLookup& operator=(const BarcodeLookup&) = delete;

    static constexpr const char* priceTierCode = "6-6";

    QCoro::Task<std::optional<ProductLookupResult>>
    searchByBarcode(QString barcode, std::optional<qint64> firmaId, std::optional<qint64> subeId);
    QCoro::Task<int> getActivePriceTier(std::optional<qint64> firmaId, std::optional<qint64> subeId);
    // Indexes what is left of the catalogue, chunk by chunk; completes once the index is complete.
    QCoro::Task<void> buildIndex();
    // Worker-side: touch it only inside DatabaseManager::run.
    BarcodeIndex& index() { return *m_index; }

    // Parameter "6-6" of the branch, else of the company: its trimmed decimal value when 1 to 5, else 1;
    // 1 without a firm id.
    static int activePriceTier(Executor& executor, std::optional<qint64> firmaId,
                               std::optional<qint64> subeId);
    // Product match first, then alternate unit and its product; none when nothing matches.
    static std::optional<ProductLookupResult> lookUp(Executor& executor, const BarcodeIndex& index,
                                                     const QString& barcode, int tier,
                                                     const QString& storageBase);

private:
    void startBuilding();
    QCoro::Task<void> keepBuilding();

    DatabaseManager& m_db;
    std::unique_ptr<BarcodeIndex> m_index;
    std::unique_ptr<QObject> m_context; // receives the worker's request to continue a build
    bool m_building = false;
};

} // namespace tavrin
