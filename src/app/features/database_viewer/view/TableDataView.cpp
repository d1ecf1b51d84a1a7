/*
 * Browses one database table page by page, with a search over its fields. Two independent loads
 * feed the page: one reads the column names and row count, the other the rows of the current page
 * and the number of matches. Search, paging and refresh change the state first and then start a
 * load, which copies that state into a database job. When a job returns, the coroutine checks that
 * the page still exists, is open and has started no newer load, then stores the result. redraw()
 * derives the pager and the visible grid state from the members.
 */
#include "app/features/database_viewer/view/TableDataView.h"

#include "app/features/database_viewer/view/PageJumpDialog.h"
#include "app/features/database_viewer/view/RowDetailDialog.h"
#include "app/features/database_viewer/view/SearchKeyboardDock.h"
#include "app/features/database_viewer/view/ServicePageBar.h"
#include "app/features/database_viewer/view/TableBrowserStyle.h"
#include "app/features/database_viewer/view/TableGrid.h"
#include "app/features/database_viewer/view/TablePager.h"
#include "app/features/database_viewer/view/TableSearchRow.h"
#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "app/widgets/text/StyledLabel.h"
#include "core/database/DatabaseManager.h"
#include "core/database/TableBrowserQueries.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int kSidePadding = 24;

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// The rows and the match count travel together, so the grid and the pager are updated from the
// same search.
struct PageContent {
    std::vector<Row> rows;
    qint64 total = 0;
};

struct TableInfo {
    qint64 total = 0;
    std::vector<QString> columns;
};

} // namespace

TableDataView::TableDataView(DatabaseManager& database, QString tableName, QWidget* parent)
    : OverlayDialog(parent)
    , m_database(database)
    , m_tableName(std::move(tableName)) {
    setObjectName(QStringLiteral("tableDataView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    column->addWidget(buildToolRow());
    column->addWidget(buildGridArea(), 1);
    // Comes after the tool row, because the keyboard needs the search editor that is created
    // there.
    buildKeyboard();

    QLineEdit* editor = searchEditor();
    connect(editor, &QLineEdit::textChanged, this, &TableDataView::onSearchChanged);
    // Cursor moves arrive here too; onSearchChanged() compares the text and ignores those that
    // changed nothing.
    connect(editor, &QLineEdit::cursorPositionChanged, this, &TableDataView::onSearchChanged);
    // Dropping the jobs ends the waiting loads through their JobDropped branch, so they do not
    // touch a closed page.
    connect(this, &OverlayDialog::closed, this, [this] { m_jobs.dropAll(); });
    redraw();
}

TableDataView* TableDataView::show(QWidget* context, DatabaseManager& database, QString tableName) {
    auto* page = new TableDataView(database, std::move(tableName));
    page->open(context);
    // Both finish by themselves; the page may be gone by then.
    page->loadTableInfo();
    page->loadTableData();
    return page;
}

QWidget* TableDataView::buildTopBar() {
    auto* bar = new ServicePageBar(m_tableName, 0, this);
    connect(bar, &ServicePageBar::backRequested, this, &OverlayDialog::close);
    IconButton* refresh =
        bar->addAction(icons::refresh, QStringLiteral("Yenile"), QStringLiteral("tableRefresh"));
    // Keeps the current page and search; the info is read again too, in case the table's columns
    // have changed.
    connect(refresh, &IconButton::clicked, this, [this] {
        loadTableInfo();
        loadTableData();
    });
    return bar;
}

QWidget* TableDataView::buildToolRow() {
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("tableToolRow"));
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(kSidePadding, 12, kSidePadding, 12);
    row->setSpacing(8);

    m_search = new TableSearchRow(QStringLiteral("Tüm alanlarda ara..."), tools);
    connect(m_search, &TableSearchRow::keyboardButtonTouched, this,
            [this] { setKeyboardShown(!m_keyboardShown); });
    row->addWidget(m_search, 1);

    row->addSpacing(8);
    m_pager = new TablePager(tools);
    connect(m_pager, &TablePager::previousRequested, this, &TableDataView::prevPage);
    connect(m_pager, &TablePager::nextRequested, this, &TableDataView::nextPage);
    connect(m_pager, &TablePager::jumpRequested, this, [this] { openPageJumpDialog(); });
    row->addWidget(m_pager);
    return tools;
}

QWidget* TableDataView::buildGridArea() {
    auto* area = new QWidget(this);
    m_gridColumn = new QVBoxLayout(area);
    m_gridColumn->setContentsMargins(kSidePadding, 0, kSidePadding, kSidePadding);
    m_gridStates = new QStackedWidget(area);
    m_gridStates->setObjectName(QStringLiteral("tableGridStates"));

    auto* loading = new QWidget(m_gridStates);
    loading->setObjectName(QStringLiteral("tableLoading"));
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* spinner = new LoadingSpinner(48, 4, AppTheme::palette().indigo500, loading);
    spinner->setObjectName(QStringLiteral("tableLoadingSpinner"));
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    // Must stay the first widget added, since redraw() finds the spinner by index 0.
    m_gridStates->addWidget(loading);

    m_empty = styledLabel(QStringLiteral("Kayıt bulunamadı"), tableBrowser::emptyText(), m_gridStates);
    m_empty->setObjectName(QStringLiteral("tableEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_gridStates->addWidget(m_empty);

    m_grid = new TableGrid(m_gridStates);
    connect(m_grid, &TableGrid::rowTouched, this, [this](int row) {
        // The rows may have been replaced since the grid was drawn, so the index is checked
        // against the current ones.
        if (row >= 0 && row < static_cast<int>(m_rows.size())) {
            showRowDetailDialog(m_rows[static_cast<size_t>(row)]);
        }
    });
    m_gridStates->addWidget(m_grid);
    m_gridColumn->addWidget(m_gridStates);
    return area;
}

void TableDataView::buildKeyboard() {
    m_keyboard = SearchKeyboardDock::create(
        searchEditor(), [this] { setKeyboardShown(false); }, this);
    m_keyboard->setObjectName(QStringLiteral("tableKeyboard"));
}

QLineEdit* TableDataView::searchEditor() const {
    return m_search->editor();
}

qint64 TableDataView::totalPages() const {
    return totalPagesFor(m_totalRows);
}

QCoro::Task<void> TableDataView::loadTableInfo() {
    const QPointer<TableDataView> self(this);
    // Numbers this load. If load 1 resumes after load 2 has started, 1 no longer equals the
    // counter and its result is discarded.
    const quint64 load = ++m_infoLoads;
    auto reading = m_database.run(
        [table = m_tableName](Executor& executor) {
            return TableInfo{TableBrowserQueries::rowCount(executor, table),
                             TableBrowserQueries::columnNames(executor, table)};
        },
        m_jobs.replacing(QStringLiteral("info")));
    std::optional<TableInfo> info;
    QString failure;
    try {
        info = co_await reading;
    } catch (const JobDropped&) {
        co_return; // a newer one draws, or the page closed
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!info) {
        // Runs before the check that the page still exists, and may do so because it uses local
        // variables alone.
        qDebug().noquote() << QStringLiteral("[TableDataView] Tablo bilgisi hatası: ") + failure;
    }
    if (!self || !isOpen() || load != m_infoLoads) {
        co_return;
    }
    if (info) {
        m_totalRows = info->total;
        // The two loads can finish in either order. If the rows came first, the grid got them
        // without these columns, so it is filled again here with both.
        if (info->columns != m_columns) {
            m_columns = std::move(info->columns);
            m_grid->setContent(m_columns, m_rows);
        }
    }
    // Cleared after a failure as well, or the spinner would stay up over rows that did load.
    m_infoPending = false;
    redraw();
}

// Reads the current page for the current search and shows the spinner meanwhile. A failure keeps
// the previous rows and count and shows a notice.
QCoro::Task<void> TableDataView::loadTableData() {
    const QPointer<TableDataView> self(this);
    const quint64 load = ++m_dataLoads;
    m_loading = true;
    redraw();
    auto reading = m_database.run(
        [table = m_tableName, columns = m_columns, search = m_searchText,
         page = m_currentPage](Executor& executor) {
            PageContent content;
            content.rows = TableBrowserQueries::page(executor, table, columns, search, page);
            content.total = TableBrowserQueries::matchingCount(executor, table, columns, search);
            return content;
        },
        m_jobs.replacing(QStringLiteral("page")));
    std::optional<PageContent> content;
    QString failure;
    try {
        content = co_await reading;
    } catch (const JobDropped&) {
        co_return; // a newer one draws, or the page closed
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // The pointer is tested first: if the page was deleted during the wait, even isOpen() would
    // read freed memory.
    if (!self || !isOpen()) {
        co_return;
    }
    // Placed before the check for a newer load, so the failure is reported even when another load
    // has already started.
    if (!content) {
        CustomTopSnackbar::show(this, AppTheme::palette().red,
                                QStringLiteral("Veriler yüklenirken hata: ") + failure, icons::errorOutline);
    }
    if (load != m_dataLoads) {
        co_return; // a newer load is under way and will draw
    }
    // Reached by the latest load alone; an older one must leave the flag set, or the spinner would
    // vanish while rows are still being read.
    m_loading = false;
    if (content) {
        m_rows = std::move(content->rows);
        m_totalRows = content->total;
        m_grid->setContent(m_columns, m_rows);
    }
    redraw();
}

void TableDataView::onSearchChanged() {
    const QString trimmed = searchEditor()->text().trimmed();
    // Compares trimmed text, so going from "ab" to "ab " starts no new load and keeps the current
    // page.
    if (trimmed == m_searchText) {
        return;
    }
    m_searchText = trimmed;
    // A new search starts at the first page, because the old page may lie beyond the end of the
    // new matches.
    goToPage(0);
}

void TableDataView::nextPage() {
    // Pages count from 0: with 3 pages, index 2 is the last, since 2 + 1 < 3 fails.
    if (m_currentPage + 1 < totalPages()) {
        goToPage(m_currentPage + 1);
    }
}

void TableDataView::prevPage() {
    if (m_currentPage > 0) {
        goToPage(m_currentPage - 1);
    }
}

// Does no range check, so callers must pass a valid index. The page is stored before the load
// starts, because the load copies it.
void TableDataView::goToPage(qint64 page) {
    m_currentPage = page;
    redraw();
    loadTableData();
}

QCoro::Task<void> TableDataView::openPageJumpDialog() {
    const QPointer<TableDataView> self(this);
    auto asking = PageJumpDialog::ask(this, m_currentPage, totalPages());
    const PageJumpDialog::Answer answer = co_await asking;
    if (!self || !isOpen()) {
        co_return;
    }
    // Read against the page count of now: a load may have changed it while the dialog was open.
    if (const auto page = PageJumpDialog::pageIndexFrom(answer, totalPages())) {
        goToPage(*page);
    }
}

void TableDataView::showRowDetailDialog(const Row& row) {
    RowDetailDialog::show(this, m_tableName, row);
}

// The keyboard button and the keyboard's "Tamam" key both come through here, which keeps the flag,
// the search row and the keyboard in step. The keyboard covers the page instead of shrinking it,
// so the extra bottom margin is what keeps the last rows reachable.
void TableDataView::setKeyboardShown(bool shown) {
    m_keyboardShown = shown;
    m_search->setKeyboardShown(shown);
    m_keyboard->setVisible(shown);
    m_gridColumn->setContentsMargins(kSidePadding, 0, kSidePadding,
                                     kSidePadding + (shown ? kKeyboardMargin : 0));
}

void TableDataView::redraw() {
    m_pager->showPage(m_currentPage, m_totalRows);
    QWidget* shown = m_grid;
    // Loading wins over the empty text, so "Kayıt bulunamadı" does not appear before the rows have
    // been read.
    if (m_loading || m_infoPending) {
        shown = m_gridStates->widget(0);
    } else if (m_rows.empty()) {
        shown = m_empty;
    }
    m_gridStates->setCurrentWidget(shown);
}

void TableDataView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::palette().slate100);
}

} // namespace tavrin
