#include "app/features/database_viewer/view/TableDataView.h"

namespace tavrin {

TableDataView::TableDataView(DatabaseManager& database, QString tableName, QWidget* parent)
    : OverlayDialog(parent), m_database(database), m_tableName(std::move(tableName)) {
    setObjectName(QStringLiteral("tableDataView"));
}

TableDataView* TableDataView::show(QWidget* context, DatabaseManager& database, QString tableName) {
    auto* page = new TableDataView(database, std::move(tableName));
    page->open(context);
    return page;
}

} // namespace tavrin
