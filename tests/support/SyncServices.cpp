/*
 * Wires the engine last and drops it first, because it is built over the client and the database.
 * openDatabase() must come before wireServices(), which dereferences `db`.
 */
#include "SyncServices.h"

namespace tavrin::test {

void SyncServices::openDatabase(const QString& path) {
    db = std::make_unique<DatabaseManager>(path);
}

void SyncServices::wireServices(CacheManager& cache, const DeploymentConfig& config, const QString& lockPath,
                                Scheduler* clock) {
    sync.reset();
    base = std::make_unique<BaseService>(config, cache);
    sync = std::make_unique<SyncService>(*base, cache, *db, clock != nullptr ? *clock : scheduler, lockPath);
}

void SyncServices::closeServices() {
    sync.reset();
    db.reset();
    base.reset();
}

} // namespace tavrin::test
