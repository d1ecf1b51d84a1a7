// Another process writing the catalogue through its own DatabaseManager (and so its own barcode index
// triggers), for the tests that compare the index with the literal queries across processes.
//   tavrin_index_writer_helper <file> <seed> <rounds> [clear]
// With "clear" the tables are emptied first (as a local reset does). Each round is one transaction of random
// writes, reported as "round <n>" once committed; 0 rounds writes until the process is killed.

#include "../lookup/RandomCatalogue.h"
#include "AwaitTask.h"
#include "core/database/DatabaseManager.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s <file> <seed> <rounds> [clear]\n", argv[0]);
        return 2;
    }
    tavrin::DatabaseManager db(args[1]);
    tavrin::test::RandomCatalogue catalogue(args[2].toUInt());
    const int rounds = args[3].toInt();
    if (args.size() > 4 && args[4] == "clear") {
        tavrin::test::awaitTask(db.clearAllTables());
    }
    for (int round = 1; rounds == 0 || round <= rounds; ++round) {
        auto writing = db.transaction([&catalogue](tavrin::Executor& e) { catalogue.writeRound(e, 20); });
        tavrin::test::awaitTask(std::move(writing));
        std::printf("round %d\n", round);
        std::fflush(stdout);
    }
    return 0;
}
