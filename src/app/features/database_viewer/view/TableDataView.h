#pragma once

#include "app/widgets/overlay/OverlayDialog.h"
#include "core/database/DbValue.h"
#include "core/database/JobGroup.h"

#include <QCoroTask>
#include <vector>

class QLineEdit;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace tavrin {

class CustomLetterKeypadStandalone;
class DatabaseManager;
class TableGrid;
class TablePager;
class TableSearchRow;

// The table browser: one table of the local database as a grid of 100 rows a page, with paging, a page jump,
// a search over all columns and a detail dialog per row. It only reads. The name comes from the database's
// own table list, never from typed text.
class TableDataView final : public OverlayDialog {
    Q_OBJECT
public:
    TableDataView(DatabaseManager& database, QString tableName, QWidget* parent = nullptr);

    // Opens the page in the window that `context` is in and starts loading; the overlay owns it.
    static TableDataView* show(QWidget* context, DatabaseManager& database, QString tableName);

    QSize panelSize(QSize window) const override { return window; }
    QMargins insets() const override { return {}; }

    // The whole-table count and the column list.
    QCoro::Task<void> loadTableInfo();
    // The current page for the current search text, and the number of rows it is taken from. A load still
    // queued when a newer one starts is dropped (it never runs); loads end in the order started, and only
    // the last one started reaches the screen. Closing the page drops its queued loads.
    QCoro::Task<void> loadTableData();
    void nextPage();
    void prevPage();
    QCoro::Task<void> openPageJumpDialog();
    void showRowDetailDialog(const Row& row);
    // Runs at every change of the search field (text or cursor): a changed trimmed text loads page 1 at once.
    void onSearchChanged();
    void setKeyboardShown(bool shown);

    const QString& tableName() const { return m_tableName; }
    const std::vector<QString>& columns() const { return m_columns; }
    qint64 totalRows() const { return m_totalRows; }
    qint64 totalPages() const;
    qint64 currentPage() const { return m_currentPage; }
    const QString& searchText() const { return m_searchText; }
    bool isLoading() const { return m_loading; }
    bool isKeyboardShown() const { return m_keyboardShown; }

    QLineEdit* searchEditor() const;
    TableGrid* grid() const { return m_grid; }
    TablePager* pager() const { return m_pager; }
    CustomLetterKeypadStandalone* keyboard() const { return m_keyboard; }

    static constexpr int kKeyboardMargin = 340;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildToolRow();
    QWidget* buildGridArea();
    void buildKeyboard();
    void goToPage(qint64 page);
    void redraw();

    DatabaseManager& m_database;
    QString m_tableName;

    std::vector<QString> m_columns;
    std::vector<Row> m_rows;
    qint64 m_totalRows = 0;
    qint64 m_currentPage = 0;
    QString m_searchText;
    bool m_loading = true;
    // At opening the grid waits for the column list, so the first page is drawn with its columns.
    bool m_infoPending = true;
    bool m_keyboardShown = false;
    // Numbers of the last started loads: a load that ends after a newer one started leaves the screen alone.
    quint64 m_dataLoads = 0;
    quint64 m_infoLoads = 0;
    JobGroup m_jobs;

    TableSearchRow* m_search = nullptr;
    TablePager* m_pager = nullptr;
    QVBoxLayout* m_gridColumn = nullptr;
    QStackedWidget* m_gridStates = nullptr;
    QLabel* m_empty = nullptr;
    TableGrid* m_grid = nullptr;
    CustomLetterKeypadStandalone* m_keyboard = nullptr;
};

} // namespace tavrin
