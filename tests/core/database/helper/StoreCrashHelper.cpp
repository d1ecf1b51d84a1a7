// Writes to a store without end so that a test can kill it with SIGKILL in the middle of a write.
//   tavrin_store_crash_helper prefs <folder>   saves large credentials: "writing <n>", then "saved <n>"
//                                             once it is on disk
//   tavrin_store_crash_helper db <file>        commits <committed> rows, reports "committed", then runs one
//                                             huge transaction, reporting "writing" once it is under way

#include "AwaitTask.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"
#include "core/database/tables/SysItemsTable.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

using tavrin::test::awaitTask;

QString bigValue(int n) {
    return QStringLiteral("value-%1;").arg(n).repeated(200000);
}

int writePreferences(const QString& folder) {
    tavrin::CacheManager store(folder);
    awaitTask(store.init());
    for (int n = 0;; ++n) {
        std::printf("writing %d\n", n);
        std::fflush(stdout);
        awaitTask(store.saveCredentials(bigValue(n), QStringLiteral("password-%1").arg(n)));
        awaitTask(store.flush());
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}

tavrin::Row product(qint64 vexaId) {
    return {{"vexa_id", vexaId},
            {"name", QStringLiteral("Ürün %1 ").arg(vexaId).repeated(20)},
            {"firmaid", qint64(1)},
            {"barkod", QString::number(8690000000000 + vexaId)}};
}

int writeDatabase(const QString& file, qint64 committed) {
    tavrin::DatabaseManager db(file);
    auto first = db.transaction([committed](tavrin::Executor& e) {
        for (qint64 id = 1; id <= committed; ++id) {
            tavrin::SysItemsTable::upsertItem(e, product(id));
        }
    });
    awaitTask(std::move(first));
    std::printf("committed\n");
    std::fflush(stdout);
    auto huge = db.transaction([committed](tavrin::Executor& e) {
        for (qint64 id = committed + 1;; ++id) {
            tavrin::SysItemsTable::upsertItem(e, product(id));
            if (id == committed + 2000) {
                std::printf("writing\n");
                std::fflush(stdout);
            }
        }
    });
    awaitTask(std::move(huge), 600000);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "prefs") {
        return writePreferences(args[2]);
    }
    if (args.size() >= 4 && args[1] == "db") {
        return writeDatabase(args[2], args[3].toLongLong());
    }
    std::fprintf(stderr, "usage: %s prefs <folder> | db <file> <committed rows>\n", argv[0]);
    return 2;
}
