// Writing a catalogue: SysItemsTable::upsertItem through the database worker against a raw prepared
// INSERT on the SQLite C API, same rows, same schema and pragmas, transactions of 200.

#include "AwaitTask.h"
#include "core/database/DatabaseManager.h"
#include "core/database/tables/SysItemsTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace tavrin;

// A multiple of kBatch: the batch loops read kBatch rows from each start without a bounds check.
// 100000 / 200 gives 500 transactions, the last one covering rows 99800 to 99999.
constexpr int kProducts = 100000;
constexpr int kBatch = 200;

// Built on the first call and kept for the life of the process, so both benchmarks read the same
// rows and references to them stay valid across threads.
const std::vector<Row>& catalogue() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        out.reserve(kProducts);
        for (qint64 i = 1; i <= kProducts; ++i) {
            // Ids start at 1, so rows[0] holds id 1. The prices are texts with a decimal comma
            // that repeat by remainder: i = 501 gives "1,50" and "101,25". Each row has the same
            // keys, with one NULL (barkod2) and one text holding two codes (barkod3).
            out.push_back({{"vexa_id", i},
                           {"name", QStringLiteral("Ürün %1 Çikolatalı Gofret 40 g").arg(i)},
                           {"unit", QStringLiteral("Adet")},
                           {"sales_price", QStringLiteral("%1,50").arg(i % 500)},
                           {"sales_price2", QStringLiteral("%1,25").arg(i % 400)},
                           {"item_number", QStringLiteral("STK-%1").arg(i)},
                           {"sales_tax", QStringLiteral("20")},
                           {"status", QStringLiteral("1")},
                           {"barkod", QString::number(8690000000000 + i)},
                           {"barkod2", std::monostate{}},
                           {"barkod3", QStringLiteral("%1, %2").arg(2000000 + i).arg(3000000 + i)},
                           {"urungrubu", QStringLiteral("Atıştırmalık")},
                           {"fiyatkur", QStringLiteral("TRY")},
                           {"firmaid", qint64(1)},
                           {"marka_isim", QStringLiteral("Marka")},
                           {"documents", QStringLiteral("[{\"id\":%1,\"url\":\"items/%1.jpg\"}]").arg(i)}});
        }
        return out;
    }();
    return rows;
}

// A fresh database file with the kiosk's schema, created through the manager.
QString freshDatabase(const QTemporaryDir& dir) {
    const QString path = dir.path() + "/bench.db";
    // The write-ahead log and its index go with the main file, or leftovers of the previous
    // repetition would lie beside the new database.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(path + suffix);
    }
    DatabaseManager db(path);
    // Waiting for any query makes sure the schema is there before the manager goes out of scope;
    // the raw benchmark inserts into sys_items straight afterwards.
    test::awaitTask(db.getTotalProductsCount());
    return path;
}

// Each batch is awaited before the next is queued, so the time includes 500 round trips to the
// database worker as well as the inserts.
void BM_UpsertItem(benchmark::State& state) {
    QTemporaryDir dir;
    const auto& rows = catalogue();
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseManager db(freshDatabase(dir));
        test::awaitTask(db.getTotalProductsCount()); // open outside the timing
        state.ResumeTiming();
        for (int start = 0; start < kProducts; start += kBatch) {
            // `start` is captured by value and the rows by reference, which is enough because the
            // rows are static.
            auto batch = db.transaction([&rows, start](Executor& e) {
                for (int i = start; i < start + kBatch; ++i) {
                    SysItemsTable::upsertItem(e, rows[size_t(i)]);
                }
            });
            test::awaitTask(std::move(batch));
        }
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}

void execOrDie(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    }
}

// The lower bound to compare with: one statement, prepared outside the timing and reused for all
// rows, on the calling thread.
void BM_RawPreparedInsert(benchmark::State& state) {
    QTemporaryDir dir;
    const auto& rows = catalogue();
    QStringList columns;
    QStringList marks;
    // Column names and marks come from the first row only. This holds because all rows have the
    // same keys in the same order, which also lets the bind loop count positions instead of
    // looking up names.
    for (const auto& entry : rows.front()) {
        columns << entry.first;
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO sys_items (%1) VALUES (%2)")
                               .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(freshDatabase(dir).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Foreign key enforcement belongs to the connection, not to the file, so what the manager
        // set does not carry over to this handle.
        execOrDie(db, "PRAGMA foreign_keys = ON");
        execOrDie(db, "PRAGMA journal_mode = WAL");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &insert, nullptr);
        state.ResumeTiming();
        for (int start = 0; start < kProducts; start += kBatch) {
            execOrDie(db, "BEGIN IMMEDIATE");
            for (int i = start; i < start + kBatch; ++i) {
                // SQLite numbers parameters from 1.
                int index = 1;
                for (const auto& [column, value] : rows[size_t(i)]) {
                    if (const auto* integer = std::get_if<qint64>(&value)) {
                        sqlite3_bind_int64(insert, index, *integer);
                    } else if (const auto* text = std::get_if<QString>(&value)) {
                        const QByteArray utf8 = text->toUtf8();
                        // The UTF-8 buffer dies at the end of this branch, before the step, so
                        // SQLite must take its own copy.
                        sqlite3_bind_text(insert, index, utf8.constData(), int(utf8.size()),
                                          SQLITE_TRANSIENT);
                    } else {
                        // Bound explicitly because a reset keeps the old bindings: a skipped
                        // column would repeat the previous row's value.
                        sqlite3_bind_null(insert, index);
                    }
                    ++index;
                }
                if (sqlite3_step(insert) != SQLITE_DONE) {
                    qFatal("insert: %s", sqlite3_errmsg(db));
                }
                // A stepped statement takes no new bindings until it is reset.
                sqlite3_reset(insert);
            }
            execOrDie(db, "COMMIT");
        }
        state.PauseTiming();
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}

// One iteration writes the whole catalogue into a fresh file, and five repetitions show the
// spread. Real time is needed because the upserts run on the worker, whose work the calling
// thread's CPU time would miss.
BENCHMARK(BM_RawPreparedInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_UpsertItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("default.debug=false")); // keep the path line out of the report
    // Fills the static rows up front, before any benchmark starts.
    catalogue();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
