#pragma once

// The services under a synchronization, wired by hand for a test: the HTTP client of a deployment, the
// database file and the synchronization engine on the test's manual clock, over the test's own preferences.
// Fixtures inherit it beside their gtest base, so their tests reach `scheduler`, `base`, `db` and `sync` by
// name; a fixture whose preferences or folder are its own members calls closeServices() in TearDown.

#include "ManualScheduler.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/DatabaseManager.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QString>
#include <memory>

namespace tavrin {
class CacheManager;
} // namespace tavrin

namespace tavrin::test {

class SyncServices {
protected:
    void openDatabase(const QString& path);
    // A new client for `config` and a new engine over it and the open database, on `clock` (none: the
    // `scheduler` here), replacing those there were: whatever used them must be gone first. `lockPath`
    // empty: the engine's default lock file.
    void wireServices(CacheManager& cache, const DeploymentConfig& config, const QString& lockPath = {},
                      Scheduler* clock = nullptr);
    // The engine, the database and the client go, in that order.
    void closeServices();

    ManualScheduler scheduler;
    std::unique_ptr<BaseService> base;
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<SyncService> sync;
};

} // namespace tavrin::test
