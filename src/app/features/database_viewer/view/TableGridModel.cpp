/*
 * Serves one page of rows to a table view, finding each cell by its column name in the row. The
 * column list decides what is shown and in which order, so a row entry under a name outside that
 * list stays unseen. Besides the text and colour of cells, only horizontal header names are
 * answered; other roles get an empty value.
 */
#include "app/features/database_viewer/view/TableGridModel.h"

#include "app/features/database_viewer/view/TableBrowserStyle.h"

namespace tavrin {

void TableGridModel::setContent(std::vector<QString> columns, std::vector<Row> rows) {
    // Both lists must change inside the reset, so that an attached view drops its old indexes and
    // reads the new counts together.
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    endResetModel();
}

int TableGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TableGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// The pointer leads into m_rows and holds only until the next setContent. A row or column out of
// range throws from at().
const DbValue* TableGridModel::valueAt(const QModelIndex& index) const {
    const Row& row = m_rows.at(static_cast<size_t>(index.row()));
    const auto found = row.find(m_columns.at(static_cast<size_t>(index.column())));
    return found == row.end() ? nullptr : &found->second;
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const DbValue* value = valueAt(index);
    // The pointer test must come first, since a missing column leaves nothing to dereference.
    const bool missing = value == nullptr || isNull(*value);
    switch (role) {
    case Qt::DisplayRole:
        return missing ? cellText(DbValue{}) : cellText(*value);
    case Qt::ForegroundRole:
        return missing ? AppTheme::palette().slate400 : AppTheme::palette().slate800;
    default:
        return {};
    }
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return {};
    }
    return m_columns.at(static_cast<size_t>(section));
}

QString TableGridModel::cellText(const DbValue& value) {
    return isNull(value) ? QStringLiteral("-") : dbValueToText(value);
}

} // namespace tavrin
