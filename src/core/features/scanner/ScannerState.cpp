/*
 * Builds each new snapshot from a copy of the current one, leaving the original unchanged.
 * copyWith merges a partial change, while withStoredInfo overwrites the five stored values
 * outright, including with none.
 */
#include "core/features/scanner/ScannerState.h"

namespace tavrin {

namespace {
// For fields that are optional themselves: an absent value means "keep", so this path can never
// empty one.
template <typename T> void takeIfGiven(std::optional<T>& field, const std::optional<T>& given) {
    if (given) {
        field = given;
    }
}
} // namespace

ScannerState ScannerState::copyWith(const ScannerStateChange& change) const {
    ScannerState next = *this;
    next.m_status = change.status.value_or(m_status);
    takeIfGiven(next.m_product, change.product);
    // Runs after the product is taken over, so clearing wins when a change carries both.
    if (change.clearProduct) {
        next.m_product.reset();
    }
    takeIfGiven(next.m_scannedBarcode, change.scannedBarcode);
    next.m_countdownRemaining = change.countdownRemaining.value_or(m_countdownRemaining);
    next.m_totalTimeout = change.totalTimeout.value_or(m_totalTimeout);
    next.m_catalogueLoading = change.catalogueLoading.value_or(m_catalogueLoading);
    next.m_isSyncing = change.isSyncing.value_or(m_isSyncing);
    takeIfGiven(next.m_syncProgressText, change.syncProgressText);
    next.m_syncProgress = change.syncProgress.value_or(m_syncProgress);
    next.m_totalProductsInDb = change.totalProductsInDb.value_or(m_totalProductsInDb);
    takeIfGiven(next.m_lastSyncTime, change.lastSyncTime);
    takeIfGiven(next.m_firmaName, change.firmaName);
    takeIfGiven(next.m_subeName, change.subeName);
    next.m_databaseProblem = change.databaseProblem.value_or(m_databaseProblem);
    return next;
}

// Plain assignment on purpose: a stored branch name of none replaces "A", where copyWith would
// have kept "A". The scan and progress fields carry over.
ScannerState ScannerState::withStoredInfo(const ScannerStoredInfo& info) const {
    ScannerState next = *this;
    next.m_firmaName = info.firmaName;
    next.m_subeName = info.subeName;
    next.m_lastSyncTime = info.lastSyncTime;
    next.m_totalProductsInDb = info.totalProductsInDb;
    next.m_databaseProblem = info.databaseProblem;
    return next;
}

} // namespace tavrin
