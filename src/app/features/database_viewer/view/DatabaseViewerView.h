#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

namespace tavrin {

class DatabaseManager;

// The service page that lists the local database's tables and opens one in the table browser. It covers the
// whole window, over the kiosk screen or the settings dialog, and closes back to what was there.
class DatabaseViewerView final : public OverlayDialog {
    Q_OBJECT
public:
    explicit DatabaseViewerView(DatabaseManager& database, QWidget* parent = nullptr);

    // Opens the page in the window that `context` is in; the overlay owns it.
    static DatabaseViewerView* show(QWidget* context, DatabaseManager& database);

    QSize panelSize(QSize window) const override { return window; }
    QMargins insets() const override { return {}; }

private:
    DatabaseManager& m_database;
};

} // namespace tavrin
