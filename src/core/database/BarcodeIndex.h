#pragma once

#include "core/database/DbValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace tavrin {

class Executor;

// Answers the barcode queries of SysItemsTable::getByBarcode and SysItemsAltbirimlerTable::getByBarcode
// without scanning, with exactly their results.
//
// The equality conditions use the barcode indexes of the schema. The list conditions (B as the first, a
// middle or the last entry of a comma-separated list, spaces removed, LIKE rules with "%" and "_" of B
// escaped) come down to: the list holds a comma and one of its entries equals B, ASCII case ignored, as
// long as B has no ",". Those entries are in the table "barcode_codes" (BarcodeIndexSchema), which every
// writer keeps through the database's own triggers. Each candidate found there is checked against its
// row's list as it is (an entry a writer without recursive triggers left behind through INSERT OR REPLACE
// never answers). The answer is the lowest row id among all candidates, which is the row the literal scan
// meets first.
class BarcodeIndex {
public:
    enum class Answers {
        byIndex,   // the index table answers the list conditions
        literally, // the literal queries answer (a first download has suspended the index)
    };
    explicit BarcodeIndex(Answers answers = Answers::literally)
        : m_answers(answers) {}

    // How lookups may answer on the current snapshot; call inside the lookup's read transaction.
    static BarcodeIndex current(Executor& executor);

    // ASCII spaces removed, ASCII letters lower-cased: how list entries and the searched text compare.
    static QByteArray normalisedCode(QByteArrayView utf8);

    bool usesIndex() const { return m_answers == Answers::byIndex; }
    std::optional<Row> findItem(Executor& executor, const QString& barcode) const;
    std::optional<Row> findAltBirim(Executor& executor, const QString& barcode) const;

    struct Table;

private:
    std::optional<Row> find(Executor& executor, const Table& table, const QString& barcode) const;

    Answers m_answers;
};

} // namespace tavrin
