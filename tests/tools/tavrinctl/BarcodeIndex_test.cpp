// A running kiosk and tavrinctl writing the same database from another process: the kiosk's lookups stay
// those of the literal queries after a synchronization that changed a list barcode, after a local reset
// and a sign-in to another company (other products under the same local ids), and after a download
// killed half-way; tavrinctl's own one-shot lookups agree with the kiosk, also after another program
// changed the lists while no process of the kiosk ran.

#include "AwaitTask.h"
#include "CtlFixture.h"
#include "core/cache/CacheManager.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseManager.h"
#include "core/database/ProductResultBuilder.h"

#include <QProcess>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace tavrin::test {
namespace {

using CtlIndexTest = CtlFixture;

// Every entry of every comma-separated list of products and alternate units.
QStringList listEntries(DatabaseManager& kiosk) {
    auto reading = kiosk.run([](Executor& e) {
        QStringList codes;
        for (const Row& row :
             e.query("SELECT barkod3 AS list FROM sys_items WHERE instr(barkod3, ',') > 0 UNION ALL "
                     "SELECT barkod FROM sys_items_altbirimler WHERE instr(barkod, ',') > 0 UNION ALL "
                     "SELECT barkod_kodu FROM sys_items_altbirimler WHERE instr(barkod_kodu, ',') > 0")) {
            for (const QString& entry : dbValueToText(row.at("list")).split(',')) {
                if (!entry.trimmed().isEmpty()) {
                    codes << entry.trimmed();
                }
            }
        }
        return codes;
    });
    return awaitTask(std::move(reading));
}

QString describe(const std::optional<ProductLookupResult>& result) {
    return result ? result->name() + " | " + result->formattedPrice() : QString("none");
}

// The kiosk's answer and the literal queries' answer on the kiosk's own connection, for every code.
void expectKioskRight(DatabaseManager& kiosk, const QStringList& codes, const std::string& stage) {
    for (const QString& code : codes) {
        const auto answer = awaitTask(kiosk.searchByBarcode(code));
        auto literal = kiosk.run([code](Executor& e) {
            const BarcodeIndex none; // never installed: the literal queries
            return BarcodeLookup::lookUp(e, none, code, 1, ProductResultBuilder::storageBaseUrl());
        });
        EXPECT_EQ(describe(answer), describe(awaitTask(std::move(literal))))
            << stage << ": " << code.toStdString();
    }
}

TEST_F(CtlIndexTest, KioskFollowsWhatTavrinctlWritesInAnotherProcess) {
    startBackoffice();
    ASSERT_EQ(ctl({"signin", "--user", "demo", "--password", "demo1234"}).exitCode, 0);
    QTemporaryDir preferences; // no company chosen: tier 1, as every "6-6" of the sample
    CacheManager store(preferences.path());
    awaitTask(store.init());
    DatabaseManager kiosk(databasePath(), store);
    const QStringList companyOne = listEntries(kiosk);
    ASSERT_GT(companyOne.size(), 50);
    expectKioskRight(kiosk, companyOne, "signed in");

    // A list barcode changed on the server and synchronised by tavrinctl.
    ASSERT_TRUE(
        admin("products/upsert", R"({"product": {"id": 1, "barkod3": "7000000000001, 7000000000002"}})"));
    const CtlRun sync = ctl({"sync"});
    ASSERT_EQ(sync.exitCode, 0) << sync.err.toStdString();
    EXPECT_TRUE(awaitTask(kiosk.searchByBarcode("7000000000002")).has_value());
    expectKioskRight(kiosk, companyOne + QStringList{"7000000000001", "7000000000002"}, "synchronised");

    // A local reset and a sign-in to another company: other products under the same local ids.
    ASSERT_EQ(ctl({"reset", "--local"}).exitCode, 0);
    const CtlRun other =
        ctl({"signin", "--user", "multi", "--password", "multi1234", "--firm", "2", "--branch", "2"});
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    const QStringList companyTwo = listEntries(kiosk);
    ASSERT_FALSE(companyTwo.isEmpty());
    expectKioskRight(kiosk, companyOne + companyTwo, "reset and signed in to company 2");

    // tavrinctl's one-shot lookups answer as the kiosk does.
    const CtlRun lookup = ctl(QStringList{"lookup"} + companyTwo);
    ASSERT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
    const QStringList lines = lookup.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), companyTwo.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto line = nlohmann::json::parse(lines[i].toStdString());
        const auto kioskAnswer = awaitTask(kiosk.searchByBarcode(companyTwo[i]));
        ASSERT_TRUE(kioskAnswer) << companyTwo[i].toStdString();
        EXPECT_EQ(QString::fromStdString(line["name"].get<std::string>()), kioskAnswer->name());
    }

    // A full download killed half-way, on a slowed back office.
    ASSERT_TRUE(admin("fault", R"({"path":"op-Product/listProduct","count":5,"delay_ms":300})"));
    QProcess download;
    download.setProcessEnvironment(environment());
    download.start(TAVRIN_BIN_DIR "/tavrinctl", {"sync", "--full"});
    download.setReadChannel(QProcess::StandardError);
    QByteArray progress;
    while (!progress.contains("(Sayfa: 1)") && download.waitForReadyRead(60000)) {
        progress += download.readAllStandardError();
    }
    download.kill();
    download.waitForFinished();
    expectKioskRight(kiosk, companyOne + companyTwo, "download killed");
}

// Runs SQL on a plain SQLite connection: another program, no code of the kiosk.
void changeWithPlainSqlite(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(CtlIndexTest, OneShotLookupsAreRightAfterAnotherProgramChangedTheLists) {
    startBackoffice();
    ASSERT_EQ(ctl({"signin", "--user", "demo", "--password", "demo1234"}).exitCode, 0);
    // While no process of the kiosk runs: new list entries (first, middle, last), entries removed, and the
    // alternate units' lists made and changed.
    const struct Round {
        const char* sql;
        QStringList found;
        QStringList gone;
    } rounds[] = {
        {"UPDATE sys_items SET barkod3 = '7100000000001, 7100000000002 ,7100000000003' WHERE id = 1; "
         "UPDATE sys_items SET barkod3 = '7100000000009,7100000000010' WHERE barkod3 = '8690010000088, "
         "8690010000095'; "
         "UPDATE sys_items_altbirimler SET barkod = '7200000000001, 7200000000002', barkod_kodu = "
         "'7300000000001,7300000000002' WHERE id = 1",
         {"7100000000001", "7100000000002", "7100000000003", "7100000000010", "7200000000002",
          "7300000000001"},
         {"8690010000088", "8690010000095"}},
        {"UPDATE sys_items SET barkod3 = '7100000000004, 7100000000001' WHERE id = 1; "
         "UPDATE sys_items_altbirimler SET barkod = '7200000000003, 7200000000004', barkod_kodu = 'PK-1' "
         "WHERE "
         "id = 1; DELETE FROM sys_items WHERE barkod3 = '7100000000009,7100000000010'",
         {"7100000000004", "7100000000001", "7200000000004"},
         {"7100000000002", "7100000000003", "7100000000010", "7200000000002", "7300000000001"}},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.sql);
        changeWithPlainSqlite(databasePath(), round.sql);
        const QStringList codes = round.found + round.gone;
        const CtlRun lookup = ctl(QStringList{"lookup"} + codes);
        ASSERT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
        const QStringList lines = lookup.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), codes.size());

        QTemporaryDir preferences;
        CacheManager store(preferences.path());
        awaitTask(store.init());
        DatabaseManager literal(databasePath(), store);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            auto answering = literal.run([code = codes[i]](Executor& e) {
                return BarcodeLookup::lookUp(e, BarcodeIndex(), code, 1,
                                             ProductResultBuilder::storageBaseUrl());
            });
            const auto expected = awaitTask(std::move(answering));
            EXPECT_EQ(expected.has_value(), i < round.found.size()) << codes[i].toStdString();
            const auto line = nlohmann::json::parse(lines[i].toStdString());
            EXPECT_EQ(line.is_null() ? QString("none")
                                     : QString::fromStdString(line["name"].get<std::string>()),
                      expected ? expected->name() : QString("none"))
                << codes[i].toStdString();
        }
    }
}

} // namespace
} // namespace tavrin::test
