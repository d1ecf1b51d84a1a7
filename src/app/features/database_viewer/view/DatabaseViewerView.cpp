#include "app/features/database_viewer/view/DatabaseViewerView.h"

namespace tavrin {

DatabaseViewerView::DatabaseViewerView(DatabaseManager& database, QWidget* parent)
    : OverlayDialog(parent), m_database(database) {
    setObjectName(QStringLiteral("databaseViewer"));
}

DatabaseViewerView* DatabaseViewerView::show(QWidget* context, DatabaseManager& database) {
    auto* page = new DatabaseViewerView(database);
    page->open(context);
    return page;
}

} // namespace tavrin
