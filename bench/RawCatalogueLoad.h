#pragma once

// The floor a first download is measured against: the same products and alternate units, mapped to the
// same column values beforehand, written with prepared statements on the SQLite C API into a fresh database
// opened by the kiosk's own DatabaseManager (same tables, indexes, pragmas, barcode index table and its
// triggers, which index every row as it is inserted), with the commits as the download makes them: not
// waiting for the disk while it writes (DatabaseManager::setCommitsDurable(false)), then synced once at the
// end.

#include "AwaitTask.h"
#include "core/database/DatabaseManager.h"
#include "core/database/SqliteConnection.h"
#include "core/models/ProductRecordsModel.h"
#include "core/services/ProductRowMapper.h"
#include "core/services/SyncStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace tavrin::bench {

// One row as statement values: integers, UTF-8 text or null, in column order.
using BoundValue = std::variant<std::monostate, qint64, QByteArray>;

struct RawProduct {
    std::vector<BoundValue> item;
    std::vector<std::vector<BoundValue>> units; // "item_id" (second column) is filled in at insert time
};

struct RawCatalogue {
    QStringList itemColumns;
    QStringList unitColumns;
    std::vector<RawProduct> products;
    std::size_t unitCount = 0;
};

inline std::vector<BoundValue> boundValues(const Row& row) {
    std::vector<BoundValue> values;
    values.reserve(row.size());
    for (const auto& [column, value] : row) {
        if (const auto* integer = std::get_if<qint64>(&value)) {
            values.emplace_back(*integer);
        } else if (const auto* text = std::get_if<QString>(&value)) {
            values.emplace_back(text->toUtf8());
        } else {
            values.emplace_back(std::monostate{});
        }
    }
    return values;
}

inline QStringList columnsOf(const Row& row) {
    QStringList columns;
    for (const auto& entry : row) {
        columns << entry.first;
    }
    return columns;
}

// The products of `company` in the catalogue file, in the order the back office serves them, mapped as the
// download maps them.
inline RawCatalogue readRawCatalogue(const QString& catalogueFile, qint64 company) {
    QFile file(catalogueFile);
    RawCatalogue catalogue;
    if (!file.open(QIODevice::ReadOnly)) {
        return catalogue;
    }
    const QByteArray bytes = file.readAll();
    const auto json = nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size());
    const QDateTime writtenAt = QDateTime::currentDateTime();
    for (const auto& element : json.at("products")) {
        const auto firm = element.find("firmaid");
        if (firm != element.end() && firm->is_number_integer() && firm->get<qint64>() != company) {
            continue;
        }
        const ProductRecordsModel product = ProductRecordsModel::fromJson(element);
        if (!product.id()) {
            continue;
        }
        const Row item = ProductRowMapper::productRow(product, company, writtenAt);
        if (catalogue.itemColumns.isEmpty()) {
            catalogue.itemColumns = columnsOf(item);
        }
        RawProduct raw{boundValues(item), {}};
        for (const ProductAltBirimModel& unit :
             product.altbirim().value_or(std::vector<ProductAltBirimModel>{})) {
            if (const auto row = ProductRowMapper::altBirimRow(unit, 0, company)) {
                if (catalogue.unitColumns.isEmpty()) {
                    catalogue.unitColumns = columnsOf(*row);
                }
                raw.units.push_back(boundValues(*row));
                ++catalogue.unitCount;
            }
        }
        catalogue.products.push_back(std::move(raw));
    }
    return catalogue;
}

class RawStatement {
public:
    RawStatement(sqlite3* db, const QString& table, const QStringList& columns)
        : m_db(db) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK) {
            qFatal("prepare: %s", sqlite3_errmsg(db));
        }
    }
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    // Inserts one row; `itemId`, when given, replaces the second column's value.
    qint64 insert(const std::vector<BoundValue>& values, std::optional<qint64> itemId = std::nullopt) {
        for (int i = 0; i < int(values.size()); ++i) {
            const BoundValue& value = values[std::size_t(i)];
            if (i == 1 && itemId) {
                sqlite3_bind_int64(m_statement, i + 1, *itemId);
            } else if (const auto* integer = std::get_if<qint64>(&value)) {
                sqlite3_bind_int64(m_statement, i + 1, *integer);
            } else if (const auto* text = std::get_if<QByteArray>(&value)) {
                sqlite3_bind_text(m_statement, i + 1, text->constData(), int(text->size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(m_statement, i + 1);
            }
        }
        if (sqlite3_step(m_statement) != SQLITE_DONE) {
            qFatal("insert: %s", sqlite3_errmsg(m_db));
        }
        sqlite3_reset(m_statement);
        return sqlite3_last_insert_rowid(m_db);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

inline void execOrDie(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    }
}

// Loads `catalogue` into a new database at `path` (opened and set up by DatabaseManager outside the timing),
// `unitSize` products with their units to a transaction; the wall time of the load on the database worker
// and of the final sync, in seconds.
inline double rawLoadSeconds(const RawCatalogue& catalogue, const QString& path, std::size_t unitSize) {
    DatabaseManager db(path);
    test::awaitTask(db.getTotalProductsCount()); // open, schema, barcode index table and triggers
    test::awaitTask(db.setCommitsDurable(false));
    auto loading = db.run([&catalogue, unitSize](Executor& executor) {
        sqlite3* handle = executor.connection().handle();
        RawStatement items(handle, QStringLiteral("sys_items"), catalogue.itemColumns);
        RawStatement units(handle, QStringLiteral("sys_items_altbirimler"), catalogue.unitColumns);
        QElapsedTimer wall;
        wall.start();
        for (std::size_t start = 0; start < catalogue.products.size(); start += unitSize) {
            execOrDie(handle, "BEGIN IMMEDIATE");
            for (std::size_t i = start; i < std::min(catalogue.products.size(), start + unitSize); ++i) {
                const RawProduct& product = catalogue.products[i];
                const qint64 itemId = items.insert(product.item);
                for (const auto& unit : product.units) {
                    units.insert(unit, itemId);
                }
            }
            execOrDie(handle, "COMMIT");
        }
        return static_cast<double>(wall.nsecsElapsed()) / 1e9;
    });
    const double writing = test::awaitTask(std::move(loading), 600000);
    QElapsedTimer syncing;
    syncing.start();
    test::awaitTask(db.setCommitsDurable(true));
    return writing + static_cast<double>(syncing.nsecsElapsed()) / 1e9;
}

} // namespace tavrin::bench
