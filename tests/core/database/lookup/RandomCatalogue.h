#pragma once

// Small random catalogues for comparing the barcode index with the literal queries: lists with spaces and
// empty entries, mixed case, codes shared by many rows, quotes and backslashes (the list function writes
// JSON), rows replaced through an explicit local id; and the queries to ask, including inputs the index
// must leave to LIKE.

#include "core/database/Executor.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"

#include <QStringList>
#include <random>

namespace tavrin::test {

class RandomCatalogue {
public:
    explicit RandomCatalogue(unsigned seed)
        : m_rng(seed) {
        // quote and backslash: the list function writes JSON
        const QString letters[] = {"1", "2", "a", "B", "ç", "İ", "\"", "\\"};
        for (int i = 0; i < 24; ++i) {
            QString code;
            for (int n = pick(1, 3); n > 0; --n) {
                code += letters[pick(0, 7)];
            }
            m_pool << code;
        }
        m_pool.removeDuplicates();
    }

    const QStringList& pool() const { return m_pool; }

    Row product() {
        Row row{{"vexa_id", qint64(pick(1, 60))},
                {"name", QString("Ürün")},
                {"firmaid", qint64(1)},
                {"barkod", code()},
                {"barkod2", code()},
                {"item_number", code()},
                {"barkod3", list()}};
        maybeForceId(row);
        return row;
    }

    Row unit() {
        Row row{{"vexa_id", qint64(pick(1, 60))},
                {"item_id", qint64(pick(1, 50))},
                {"alt_birim", QString("Koli")},
                {"barkod", list()},
                {"barkod_kodu", list()}};
        maybeForceId(row);
        return row;
    }

    // Every code of the pool in several spellings, misses, and inputs the index must leave to LIKE.
    QStringList queries() const {
        QStringList out = {"%",   "_",   "1%",   "%a", "1_", "_B",  ",",  "1,2", "a,,b", "",
                           "   ", "zzz", "1 2 ", "2,", ",1", "%,%", "%%", "1_2", "İ%",   "ç_"};
        for (const QString& code : m_pool) {
            out << code << code.toUpper() << code.toLower() << " " + code + "\t" << spaced(code);
        }
        return out;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    // `writes` products and alternate units written (some replacing others), then one product deleted.
    void writeRound(Executor& e, int writes) {
        for (int i = 0; i < writes; ++i) {
            SysItemsTable::upsertItem(e, product());
            SysItemsAltbirimlerTable::upsertAltBirim(e, unit());
        }
        SysItemsTable::deleteItemByVexaId(e, pick(1, 60));
    }

private:
    DbValue code() {
        switch (pick(0, 5)) {
        case 0:
            return DbValue();
        case 1:
            return QString("");
        case 2:
            return spaced(entry());
        default:
            return entry();
        }
    }

    QString entry() {
        QString e = m_pool[pick(0, int(m_pool.size()) - 1)];
        return pick(0, 3) == 0 ? e.toUpper() : e;
    }

    static QString spaced(const QString& code) {
        return code.size() > 1 ? code.left(1) + " " + code.mid(1) : code;
    }

    DbValue list() {
        const int kind = pick(0, 9);
        if (kind == 0) {
            return DbValue();
        }
        if (kind == 1) {
            return entry(); // a single code: equality only
        }
        const QString separators[] = {",", " , ", ", ", ",,", " ,"};
        QString text = pick(0, 4) == 0 ? "," : "";
        for (int n = pick(1, 4); n > 0; --n) {
            text += (pick(0, 5) == 0 ? spaced(entry()) : entry());
            if (n > 1) {
                text += separators[pick(0, 4)];
            }
        }
        if (pick(0, 4) == 0) {
            text += pick(0, 1) ? "," : " ";
        }
        return text;
    }

    // An explicit local id makes INSERT OR REPLACE / UPDATE OR REPLACE remove another row.
    void maybeForceId(Row& row) {
        if (pick(0, 7) == 0) {
            row["id"] = qint64(pick(1, 50));
        }
    }

    std::mt19937 m_rng;
    QStringList m_pool;
};

} // namespace tavrin::test
