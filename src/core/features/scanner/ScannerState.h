#pragma once

#include "core/models/ProductLookupResult.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavrin {

// lookupFailed: the lookup itself failed (a read error), which says nothing about the catalogue.
enum class ScannerStatus { idle, searching, found, notFound, lookupFailed };

// The values a transition changes; a field left out (or given as none) keeps its value. clearProduct empties
// the product whatever else is given.
struct ScannerStateChange {
    std::optional<ScannerStatus> status;
    std::optional<ProductLookupResult> product;
    std::optional<QString> scannedBarcode;
    std::optional<int> countdownRemaining;
    std::optional<int> totalTimeout;
    std::optional<bool> catalogueLoading;
    std::optional<bool> isSyncing;
    std::optional<QString> syncProgressText;
    std::optional<double> syncProgress;
    std::optional<qint64> totalProductsInDb;
    std::optional<QDateTime> lastSyncTime;
    std::optional<QString> firmaName;
    std::optional<QString> subeName;
    std::optional<QString> databaseProblem; // an empty text clears it
    bool clearProduct = false;
};

// What the store holds about the terminal, taken over as it is (a missing value empties the field).
struct ScannerStoredInfo {
    std::optional<QString> firmaName;
    std::optional<QString> subeName;
    std::optional<QDateTime> lastSyncTime;
    qint64 totalProductsInDb = 0;
    QString databaseProblem; // empty when the figures were read
};

// Immutable snapshot of the price-check screen and its synchronization status. Snapshots have no equality:
// every published one reaches the readers.
class ScannerState {
public:
    ScannerState() = default;

    ScannerState copyWith(const ScannerStateChange& change) const;
    // The header names and the synchronization figures exactly as stored, so a value that is gone from the
    // store (another company without a branch, a reset terminal) does not linger on screen.
    ScannerState withStoredInfo(const ScannerStoredInfo& info) const;

    ScannerStatus status() const { return m_status; }
    const std::optional<ProductLookupResult>& product() const { return m_product; }
    const std::optional<QString>& scannedBarcode() const { return m_scannedBarcode; }
    int countdownRemaining() const { return m_countdownRemaining; }
    int totalTimeout() const { return m_totalTimeout; }
    // With notFound: the catalogue was empty or its download unfinished when the search found nothing, so
    // the product may just not be loaded yet.
    bool catalogueLoading() const { return m_catalogueLoading; }
    bool isSyncing() const { return m_isSyncing; }
    const std::optional<QString>& syncProgressText() const { return m_syncProgressText; }
    double syncProgress() const { return m_syncProgress; }
    qint64 totalProductsInDb() const { return m_totalProductsInDb; }
    const std::optional<QDateTime>& lastSyncTime() const { return m_lastSyncTime; }
    const std::optional<QString>& firmaName() const { return m_firmaName; }
    const std::optional<QString>& subeName() const { return m_subeName; }
    // Why the stored figures could not be read (the database cannot be opened, say); empty when they were.
    const QString& databaseProblem() const { return m_databaseProblem; }

private:
    ScannerStatus m_status = ScannerStatus::idle;
    std::optional<ProductLookupResult> m_product;
    std::optional<QString> m_scannedBarcode;
    int m_countdownRemaining = 0;
    int m_totalTimeout = 8;
    bool m_catalogueLoading = false;
    bool m_isSyncing = false;
    std::optional<QString> m_syncProgressText;
    double m_syncProgress = 0.0;
    qint64 m_totalProductsInDb = 0;
    std::optional<QDateTime> m_lastSyncTime;
    std::optional<QString> m_firmaName;
    std::optional<QString> m_subeName;
    QString m_databaseProblem;
};

} // namespace tavrin
