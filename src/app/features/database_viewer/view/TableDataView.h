#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

namespace tavrin {

class DatabaseManager;

// The table browser: one table of the local database as a grid of 100 rows a page, with paging, a page jump,
// a search over all columns and a detail dialog per row. It only reads. The name comes from the database's
// own table list, never from typed text.
class TableDataView final : public OverlayDialog {
    Q_OBJECT
public:
    TableDataView(DatabaseManager& database, QString tableName, QWidget* parent = nullptr);

    // Opens the page in the window that `context` is in; the overlay owns it.
    static TableDataView* show(QWidget* context, DatabaseManager& database, QString tableName);

    QSize panelSize(QSize window) const override { return window; }
    QMargins insets() const override { return {}; }

private:
    DatabaseManager& m_database;
    QString m_tableName;
};

} // namespace tavrin
