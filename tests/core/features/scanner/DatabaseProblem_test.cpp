// A database that cannot be opened (a full disk at start) is said as such, never shown as an empty store:
// the kiosk state carries the reason instead of a count of 0, a lookup fails instead of finding nothing, and
// once the disk has room the next job opens the database and the reason goes.

#include "AwaitTask.h"
#include "FaultyVfs.h"
#include "ManualScheduler.h"
#include "core/cache/CacheManager.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseError.h"
#include "core/database/DatabaseManager.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

TEST(ScannerDatabaseProblemTest, AFullDiskAtStartIsSaidNotShownAsAnEmptyStore) {
    QTemporaryDir home;
    ManualScheduler scheduler;
    CacheManager cache(home.filePath("prefs"));
    awaitTask(cache.init());
    // Nothing listens there: runs fail at once.
    BaseService base(DeploymentConfig{"http://127.0.0.1:9/", "http://127.0.0.1:9/", "0", {}}, cache);
    FaultyVfs vfs;
    vfs.failEvery(FaultyVfs::Op::write, 1, SQLITE_FULL);
    auto db = std::make_unique<DatabaseManager>(home.filePath("tavrin.db"));
    SyncService sync(base, cache, *db, scheduler, home.filePath("sync.lock"));
    ScannerCubit cubit(*db, cache, sync, scheduler);

    awaitTask(cubit.init());
    EXPECT_EQ(cubit.state().databaseProblem(), "Ürün sayısı okunamadı: Veritabanı açılamadı: disk dolu");
    try {
        awaitTask(db->searchByBarcode(QStringLiteral("111")));
        ADD_FAILURE() << "a lookup on a database that cannot be opened found nothing instead of failing";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "Veritabanı açılamadı: disk dolu");
    }

    vfs.clearRule();
    awaitTask(cubit.syncNow()); // the run fails (no session); the figures are read again afterwards
    EXPECT_EQ(cubit.state().databaseProblem(), QString());
    EXPECT_EQ(cubit.state().totalProductsInDb(), 0);
    cubit.close();
    db.reset(); // before the VFS goes away
}

} // namespace
} // namespace tavrin::test
