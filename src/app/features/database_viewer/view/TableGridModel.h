#pragma once

#include "core/database/DbValue.h"

#include <QAbstractTableModel>
#include <vector>

namespace tavrin {

// One page of a table as the grid shows it: a column per known column name, a line per row. A null shows as
// "-" in grey; a row that lacks a column shows the same.
class TableGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setContent(std::vector<QString> columns, std::vector<Row> rows);
    const Row& rowAt(int row) const { return m_rows.at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grid's text of a value: numbers in decimal, text unchanged, "-" for null.
    static QString cellText(const DbValue& value);

private:
    const DbValue* valueAt(const QModelIndex& index) const;

    std::vector<QString> m_columns;
    std::vector<Row> m_rows;
};

} // namespace tavrin
