#pragma once

#include "core/database/DbValue.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace tavrin {

class ProductRecordsModel;
class ProductAltBirimModel;

// A product's rows: its own, and its alternate units' with the "item_id" that writing the product's row
// gives (0 until then).
struct ProductRows {
    qint64 serverId = 0;
    Row item;
    std::vector<Row> units;
};

// Turns the server's product and alternate-unit records into local rows (sys_items, sys_items_altbirimler).
class ProductRowMapper {
public:
    // The record must carry an "id"; units without an integer-text "id" are left out.
    static ProductRows rowsOf(const ProductRecordsModel& product, qint64 company, const QString& editedAt);
    // Adds the product's rows to `rows`, unless it has no "id" (such a record is not stored).
    static void addRowsOf(std::vector<ProductRows>& rows, const ProductRecordsModel& product, qint64 company,
                          const QString& editedAt);
    // The record must carry an "id". firmaid falls back to `company`; edit_datetime is `writtenAt`.
    static Row productRow(const ProductRecordsModel& product, qint64 company, const QDateTime& writtenAt);
    // The same with edit_datetime already written as editDatetime() writes it (a page's products share it).
    static Row productRow(const ProductRecordsModel& product, qint64 company, const QString& editedAt);
    // None when the unit's "id" is absent or not an integer text.
    static std::optional<Row> altBirimRow(const ProductAltBirimModel& unit, qint64 itemId, qint64 company);
    // Local time without zone: 2026-12-15T11:48:49.123 (microseconds would follow only when not zero,
    // and QDateTime has none).
    static QString editDatetime(const QDateTime& writtenAt);
};

} // namespace tavrin
