#pragma once

#include "core/models/ProductLookupResult.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace tavrin {

class BarcodeIndex;
class BarcodeIndexBuilder;
class DatabaseManager;
class Executor;

// The kiosk's barcode lookup on one DatabaseManager: active price tier, product or alternate-unit match
// and the result built from them, all in one read transaction on the database worker. Keeps the barcode
// index (BarcodeIndex): installed after every open, and rebuilt on a connection of its own
// (BarcodeIndexBuilder) whenever the open or a lookup finds it stale.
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
    // Completes the index on the database worker, chunk by chunk, after any background build has ended
    // (tests and benchmarks).
    QCoro::Task<void> buildIndex();
    // Until the background build in progress or being prepared, if any, has ended (tests and benchmarks;
    // runs the event loop meanwhile).
    void waitForBackgroundBuild();
    bool isBuildingInBackground() const;
    // Worker-side: touch it only inside DatabaseManager::run.
    BarcodeIndex& index() { return *m_index; }

    // Parameter "6-6" of the branch, else of the company: its trimmed decimal value when 1 to 5, else 1;
    // 1 without a firm id.
    static int activePriceTier(Executor& executor, std::optional<qint64> firmaId,
                               std::optional<qint64> subeId);
    // Product match first, then alternate unit and its product; none when nothing matches. Uses the index
    // as its last check() allowed.
    static std::optional<ProductLookupResult> lookUp(Executor& executor, const BarcodeIndex& index,
                                                     const QString& barcode, int tier,
                                                     const QString& storageBase);

private:
    void scheduleBuild();
    QCoro::Task<void> prepareAndBuild();

    DatabaseManager& m_db;
    std::unique_ptr<BarcodeIndex> m_index;
    std::unique_ptr<BarcodeIndexBuilder> m_builder;
    std::unique_ptr<QObject> m_context; // receives the worker's request to rebuild
    bool m_preparing = false;
};

} // namespace tavrin
