#pragma once

// The benchmarks' catalogue of products written by bulk SQL, and barcodes of every kind to look up in it.

#include "AwaitTask.h"
#include "core/database/BarcodeIndexSchema.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <iterator>
#include <random>
#include <sqlite3.h>
#include <utility>

namespace tavrin::bench {

// The barcode index's table and triggers dropped (bulk SQL then writes no index entries, as before an
// upgrade): the next open makes them again in one pass.
inline void dropBarcodeIndex(DatabaseManager& db) {
    test::awaitTask(db.run([](Executor& e) {
        BarcodeIndexSchema::dropTriggers(e);
        e.execute(QStringLiteral("DROP TABLE barcode_codes"));
    }));
}

// Every product has barkod, item_number and most a two-entry barkod3 list; every third a barkod2;
// every fifth an alternate unit with a barkod list and a barkod_kodu list.
inline const char* const kFillSql[] = {
    "PRAGMA synchronous = OFF",
    "BEGIN",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
    "INSERT INTO sys_items (id, vexa_id, name, unit, sales_price, sales_price2, item_number, barkod, "
    "barkod2, "
    "barkod3, fiyatkur, firmaid, documents) "
    "SELECT i, i, 'Ürün ' || i || ' Çikolatalı Gofret 40 g', 'Adet', (i % 500) || ',50', (i % 400) || ',25', "
    "'STK-' || i, 8690000000000 + i, CASE WHEN i % 3 = 0 THEN 'B2-' || i END, "
    "CASE WHEN i % 10 <> 0 THEN (2000000 + i) || ', ' || (3000000 + i) END, 'TRY', 1, "
    "'[{\"id\":' || i || ',\"url\":\"items/' || i || '.jpg\"}]' FROM n",
    "INSERT INTO sys_items_altbirimler (vexa_id, item_id, firmaid, alt_birim, carpan, fiyat_1, barkod, "
    "barkod_kodu) SELECT id, id, 1, 'Koli', '12', NULL, (5000000 + id) || ',' || (6000000 + id), "
    "'K-' || id || ', Q-' || id FROM sys_items WHERE id % 5 = 0",
    "INSERT INTO sys_parametreler (firmaid, subeid, kod, deger) VALUES (1, '1', '6-6', '2')",
    "COMMIT",
};

enum class Kind { barkod, barkod2, itemNumber, barkod3Entry, unitBarkod, unitBarkodKodu, miss };
inline const std::pair<Kind, const char*> kKinds[] = {
    {Kind::barkod, "barkod"},
    {Kind::barkod2, "barkod2"},
    {Kind::itemNumber, "item_number"},
    {Kind::barkod3Entry, "barkod3 entry"},
    {Kind::unitBarkod, "unit barkod entry"},
    {Kind::unitBarkodKodu, "unit barkod_kodu entry"},
    {Kind::miss, "miss"},
};

inline QString codeFor(Kind kind, int i) {
    const int five = std::max(5, i - i % 5);
    switch (kind) {
    case Kind::barkod:
        return QString::number(8690000000000LL + i);
    case Kind::barkod2:
        return QStringLiteral("B2-%1").arg(std::max(3, i - i % 3));
    case Kind::itemNumber:
        return QStringLiteral("STK-%1").arg(i);
    case Kind::barkod3Entry: // first or last entry, the last one stored after a space
        return QString::number((i % 2 ? 2000000 : 3000000) + (i % 10 ? i : i - 1));
    case Kind::unitBarkod:
        return QString::number((i % 2 ? 5000000 : 6000000) + five);
    case Kind::unitBarkodKodu:
        return (i % 2 ? QStringLiteral("k-%1") : QStringLiteral("Q-%1")).arg(five);
    case Kind::miss:
        return QStringLiteral("99%1").arg(i);
    }
    return {};
}

// A code of a random product from `first` to `products`, of a random kind that finds it.
inline std::pair<Kind, QString> randomHit(std::mt19937& rng, int products, int first = 1) {
    static const Kind found[] = {Kind::barkod,       Kind::barkod2,    Kind::itemNumber,
                                 Kind::barkod3Entry, Kind::unitBarkod, Kind::unitBarkodKodu};
    std::uniform_int_distribution<int> product(std::min(first, products), products);
    std::uniform_int_distribution<int> kind(0, int(std::size(found)) - 1);
    const Kind chosen = found[kind(rng)];
    return {chosen, codeFor(chosen, product(rng))};
}

// Fills the tables of a database that has the kiosk's schema, on a connection of its own (no index
// triggers).
inline void fill(const QString& path, int products) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (const char* sql : kFillSql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
        }
        if (sqlite3_bind_parameter_count(statement) > 0) {
            sqlite3_bind_int(statement, 1, products);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

} // namespace tavrin::bench
