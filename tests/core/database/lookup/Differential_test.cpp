// The barcode index against the literal queries on random catalogues: lists with spaces and empty
// entries, mixed case, codes shared by many rows, wildcard, comma and blank inputs; after inserts,
// updates, conflict-rule replacements, deletes, a rolled-back transaction, clearAllTables, and writes
// made while a large catalogue is still being indexed in chunks.

#include "../DatabaseFixture.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DatabaseFixture;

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

class DifferentialTest : public DatabaseFixture {
protected:
    BarcodeIndex* index() { return &db().barcodeLookup().index(); }

    void writeRandomly(RandomCatalogue& catalogue, int writes) {
        std::vector<Row> products;
        std::vector<Row> units;
        for (int i = 0; i < writes; ++i) {
            products.push_back(catalogue.product());
            units.push_back(catalogue.unit());
        }
        const qint64 deleted = catalogue.pick(1, 60);
        inTransaction([products, units, deleted](Executor& e) {
            for (size_t i = 0; i < products.size(); ++i) {
                SysItemsTable::upsertItem(e, products[i]);
                SysItemsAltbirimlerTable::upsertAltBirim(e, units[i]);
            }
            SysItemsTable::deleteItemByVexaId(e, deleted);
        });
    }

    // Every query answered by the complete index and by the literal queries; the number of hits.
    int expectAgreement(const RandomCatalogue& catalogue, const char* stage) {
        const QStringList queries = catalogue.queries();
        return onDb([index = index(), queries, stage](Executor& e) {
            EXPECT_TRUE(index->isReady()) << stage;
            int hits = 0;
            for (const QString& q : queries) {
                const auto fast = index->findItem(e, q);
                const auto literal = SysItemsTable::getByBarcode(e, q);
                EXPECT_EQ(fast, literal) << stage << " product query \"" << q.toStdString() << '"';
                const auto fastUnit = index->findAltBirim(e, q);
                const auto literalUnit = SysItemsAltbirimlerTable::getByBarcode(e, q);
                EXPECT_EQ(fastUnit, literalUnit) << stage << " unit query \"" << q.toStdString() << '"';
                hits += int(bool(literal)) + int(bool(literalUnit));
            }
            return hits;
        });
    }
};

TEST_F(DifferentialTest, IndexAgreesWithLiteralQueriesThroughWritesAndClearing) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RandomCatalogue catalogue(seed);
        writeRandomly(catalogue, 50);
        EXPECT_GT(expectAgreement(catalogue, "filled"), 20);

        writeRandomly(catalogue, 30);
        expectAgreement(catalogue, "updated");

        const Row replacement = catalogue.product();
        EXPECT_THROW(inTransaction([replacement](Executor& e) {
                         SysItemsTable::upsertItem(e, replacement);
                         e.remove("sys_items_altbirimler", "id % 2 = 0");
                         throw std::runtime_error("rolled back");
                     }),
                     std::runtime_error);
        expectAgreement(catalogue, "rolled back");

        awaitTask(db().clearAllTables());
        EXPECT_EQ(expectAgreement(catalogue, "cleared"), 0);
        writeRandomly(catalogue, 40);
        expectAgreement(catalogue, "refilled");
        awaitTask(db().clearAllTables());
    }
}

TEST_F(DifferentialTest, LargeCatalogueIsIndexedInChunksWhileWritesGoOn) {
    RandomCatalogue catalogue(42);
    const bool smallCatalogueReadyAtOpen = onDb([index = index()](Executor&) { return index->isReady(); });
    EXPECT_TRUE(smallCatalogueReadyAtOpen);
    writeRandomly(catalogue, 60);
    awaitTask(db().close());
    index()->setChunkRows(4);

    // The reopen indexes one chunk per table, then the rest goes on in the background between the writes;
    // until it is complete, lookups run the literal queries.
    const bool readyAtOpen = onDb([index = index()](Executor&) { return index->isReady(); });
    EXPECT_FALSE(readyAtOpen);
    for (int round = 0; round < 10; ++round) {
        writeRandomly(catalogue, 3);
    }
    awaitTask(db().barcodeLookup().buildIndex());
    EXPECT_GT(expectAgreement(catalogue, "built in chunks"), 20);
}

} // namespace
} // namespace tavrin
