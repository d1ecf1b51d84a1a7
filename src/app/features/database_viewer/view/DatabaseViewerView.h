#pragma once

#include "app/widgets/overlay/OverlayDialog.h"
#include "core/database/JobGroup.h"

#include <QCoroTask>
#include <vector>

class QLabel;
class QLineEdit;

namespace tavrin {

class CustomLetterKeypadStandalone;
class DatabaseManager;
class TableListPanel;
class TableSearchRow;

// The service page that lists the local database's tables and opens one in the table browser. It covers the
// whole window, over the kiosk screen or the settings dialog, and closes back to what was there. It only
// reads the database; the kiosk's hardware scanner listener keeps working under it.
class DatabaseViewerView final : public OverlayDialog {
    Q_OBJECT
public:
    explicit DatabaseViewerView(DatabaseManager& database, QWidget* parent = nullptr);

    // Opens the page in the window that `context` is in; the overlay owns it.
    static DatabaseViewerView* show(QWidget* context, DatabaseManager& database);

    QSize panelSize(QSize window) const override { return window; }
    QMargins insets() const override { return {}; }

    // Reads the table list again; on failure keeps the lists it had and shows a red notice.
    QCoro::Task<void> loadTables();
    // The table's row count, 0 on any failure. The name comes from the table list, never from typed text.
    QCoro::Task<qint64> getTableRowCount(QString tableName);
    // Shows the tables whose name contains the search text (trimmed, case ignored), or all for no text.
    void filterTables();

    bool isLoading() const { return m_loading; }
    const std::vector<QString>& allTables() const { return m_allTables; }
    const std::vector<QString>& shownTables() const { return m_shownTables; }
    bool isKeyboardShown() const { return m_keyboardShown; }
    QLineEdit* searchField() const;

    // The room kept below the list: above the keyboard while it is shown, a little otherwise.
    static constexpr int kListMarginWithKeyboard = 340;
    static constexpr int kListMarginWithoutKeyboard = 20;

signals:
    // A row count is about to be read (one per count statement).
    void rowCountRequested(const QString& tableName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildKeyboard();
    void setKeyboardShown(bool shown);
    void openTable(const QString& tableName);
    void refresh();

    DatabaseManager& m_database;
    JobGroup m_jobs; // dropped when the page closes
    bool m_loading = true;
    int m_loadsRunning = 0;
    bool m_keyboardShown = false;
    std::vector<QString> m_allTables;
    std::vector<QString> m_shownTables;

    TableSearchRow* m_search = nullptr;
    QLabel* m_countLabel = nullptr;
    TableListPanel* m_list = nullptr;
    CustomLetterKeypadStandalone* m_keyboard = nullptr;
};

} // namespace tavrin
