/*
 * Shows the database's table names as a searchable page with an on-screen keyboard. loadTables()
 * reads the names in a database job and stores them in m_allTables; filterTables() derives
 * m_shownTables from them without another read, and refresh() brings the list, the count and the
 * keyboard in line with these members. Row counts are fetched one table at a time, when the list
 * asks through its callback. The jobs carry tickets from m_jobs, so closing the page drops them,
 * and code after a wait must expect that the page is gone.
 */
#include "app/features/database_viewer/view/DatabaseViewerView.h"

#include "app/features/database_viewer/view/SearchKeyboardDock.h"
#include "app/features/database_viewer/view/ServicePageBar.h"
#include "app/features/database_viewer/view/TableDataView.h"
#include "app/features/database_viewer/view/TableListPanel.h"
#include "app/features/database_viewer/view/TableSearchRow.h"
#include "app/theme/AppTheme.h"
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
#include <QVBoxLayout>
#include <exception>
#include <optional>

namespace tavrin {

namespace {

constexpr int kSideMargin = 24;

} // namespace

// refresh() uses the list, the search row and the keyboard, so it and the first load come after
// all of them are built.
DatabaseViewerView::DatabaseViewerView(DatabaseManager& database, QWidget* parent)
    : OverlayDialog(parent)
    , m_database(database) {
    setObjectName(QStringLiteral("databaseViewer"));
    const TouchTheme& t = AppTheme::touch();

    auto* bar = new ServicePageBar(QStringLiteral("Database Viewer"), icons::storage, this);
    IconButton* reload =
        bar->addAction(icons::refresh, QStringLiteral("Yenile"), QStringLiteral("databaseViewerRefresh"));
    IconButton* close =
        bar->addAction(icons::close, QStringLiteral("Kapat"), QStringLiteral("databaseViewerClose"));
    connect(bar, &ServicePageBar::backRequested, this, &OverlayDialog::close);
    connect(close, &IconButton::clicked, this, &OverlayDialog::close);
    // May be touched again while a load is running; m_loadsRunning keeps count of the overlapping
    // loads.
    connect(reload, &IconButton::clicked, this, [this] { loadTables(); });

    m_search = new TableSearchRow(QStringLiteral("Tablo adı ara..."), this);
    connect(m_search, &TableSearchRow::keyboardButtonTouched, this,
            [this] { setKeyboardShown(!m_keyboardShown); });
    // The text only: a cursor move after a refresh must not hide the tables the refresh brought back.
    connect(m_search->editor(), &QLineEdit::textChanged, this, &DatabaseViewerView::filterTables);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    header->addWidget(
        styledLabel(QStringLiteral("Veritabanı Tabloları"), TextStyle{18, QFont::Bold, t.slate800}, this));
    header->addStretch();
    m_countLabel = styledLabel(QString(), TextStyle{16, QFont::DemiBold, t.notice.testMode}, this);
    m_countLabel->setObjectName(QStringLiteral("databaseViewerTableCount"));
    header->addWidget(m_countLabel);

    // The list gets a way to ask for a count rather than the counts themselves, so the names can
    // appear before any table is counted.
    m_list = new TableListPanel([this](QString table) { return getTableRowCount(std::move(table)); }, this);
    connect(m_list, &TableListPanel::tableTouched, this, &DatabaseViewerView::openTable);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    auto* searchBox = new QVBoxLayout;
    searchBox->setContentsMargins(kSideMargin, 20, kSideMargin, 16);
    searchBox->addWidget(m_search);
    column->addLayout(searchBox);
    column->addLayout(header);
    column->addSpacing(12);
    column->addWidget(m_list, 1);

    // A coroutine waiting on a dropped job wakes up with JobDropped and ends without touching the
    // page.
    connect(this, &OverlayDialog::closed, this, [this] { m_jobs.dropAll(); });
    buildKeyboard();
    refresh();
    loadTables();
}

// The constructor has already started the first load when open() puts the page over the context.
DatabaseViewerView* DatabaseViewerView::show(QWidget* context, DatabaseManager& database) {
    auto* page = new DatabaseViewerView(database);
    page->open(context);
    return page;
}

// Needs the search row, whose line edit the keys type into. The callback lets the dock put itself
// away through setKeyboardShown(), so the flag and the search row's button stay in step.
void DatabaseViewerView::buildKeyboard() {
    m_keyboard = SearchKeyboardDock::create(
        m_search->editor(), [this] { setKeyboardShown(false); }, this);
    m_keyboard->setObjectName(QStringLiteral("databaseViewerKeyboard"));
}

QLineEdit* DatabaseViewerView::searchField() const {
    return m_search->editor();
}

// Starts at once and runs on by itself, so callers may ignore the returned task. The page may be
// destroyed during the wait, hence the guard taken up front.
QCoro::Task<void> DatabaseViewerView::loadTables() {
    const QPointer<DatabaseViewerView> self(this);
    // Two quick reloads bring this to 2: the first to end leaves 1 and the spinner stays, the
    // second leaves 0 and it goes.
    ++m_loadsRunning;
    m_loading = true;
    refresh();
    std::vector<QString> tables;
    std::optional<QString> failure;
    try {
        auto reading =
            m_database.run([](Executor& e) { return TableBrowserQueries::tableNames(e); }, m_jobs.ticket());
        tables = co_await reading;
    } catch (const JobDropped&) {
        // Leaves at once, without even lowering the counter, because the members may no longer
        // exist.
        co_return; // the page closed
    } catch (const std::exception& e) {
        // Kept in a local until the guard below has been checked; the notice needs a living page.
        failure = QString::fromUtf8(e.what());
    }
    // Must come before any use of a member after the wait.
    if (!self) {
        co_return;
    }
    // Loads end in the order they started; the spinner stays until the last one has ended.
    m_loading = --m_loadsRunning > 0;
    // A failed load keeps the tables of the last good one on screen and adds a notice.
    if (!failure) {
        // The search text is applied again only when it next changes.
        m_allTables = tables;
        // m_allTables took a copy just before, so the local can be moved from here.
        m_shownTables = std::move(tables);
        m_list->setTables(m_allTables);
    }
    refresh();
    if (failure) {
        CustomTopSnackbar::show(this, AppTheme::touch().notice.errorAlt,
                                QStringLiteral("Tablolar yüklenirken hata oluştu: ") + *failure,
                                icons::errorOutline);
    }
}

// The name is taken by value so that the coroutine owns it across the wait; a reference could
// outlive the caller's string. An empty table, a dropped job and a failed read all give 0, and the
// failed read is also logged.
QCoro::Task<qint64> DatabaseViewerView::getTableRowCount(QString tableName) {
    // Sent before the job is queued, so it marks the request and says nothing about its result.
    emit rowCountRequested(tableName);
    // Only the manager is used after the wait: the page may be gone by then.
    DatabaseManager& database = m_database;
    try {
        auto counting =
            database.run([tableName](Executor& e) { return TableBrowserQueries::rowCount(e, tableName); },
                         m_jobs.ticket());
        co_return co_await counting;
    } catch (const JobDropped&) {
        co_return 0; // the page closed
    } catch (const std::exception& e) {
        qDebug().noquote() << "[DatabaseViewerView] Kayıt sayısı okunamadı:" << tableName << e.what();
    }
    co_return 0;
}

// Matches the trimmed text anywhere in a name, ignoring case: " ord " finds both "Orders" and
// "WorkOrder". An empty search keeps every table, and the loaded order is kept.
void DatabaseViewerView::filterTables() {
    // QString::toLower is the plain, locale-independent lower case (an upper-case I becomes i).
    const QString query = m_search->editor()->text().trimmed().toLower();
    // Rebuilt from the full list each time, so deleting a letter brings tables back.
    m_shownTables.clear();
    for (const QString& table : m_allTables) {
        if (query.isEmpty() || table.toLower().contains(query)) {
            m_shownTables.push_back(table);
        }
    }
    refresh();
}

void DatabaseViewerView::setKeyboardShown(bool shown) {
    m_keyboardShown = shown;
    refresh();
}

void DatabaseViewerView::openTable(const QString& tableName) {
    TableDataView::show(this, m_database, tableName);
}

// Sets everything that depends on the members in one go; callers change a member first and then
// call it.
void DatabaseViewerView::refresh() {
    m_countLabel->setText(QStringLiteral("%1 / %2 Tablo").arg(m_shownTables.size()).arg(m_allTables.size()));
    // The last argument tells an empty database from a search without a match, since m_shownTables
    // is empty in both cases.
    m_list->showState(m_loading, m_shownTables, !m_allTables.empty());
    m_list->setBottomMargin(m_keyboardShown ? kListMarginWithKeyboard : kListMarginWithoutKeyboard);
    m_search->setKeyboardShown(m_keyboardShown);
    m_keyboard->setVisible(m_keyboardShown);
}

// Fills the whole page itself and does not call the base class's painting.
void DatabaseViewerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::lightTheme().scaffoldBackground);
}

void DatabaseViewerView::showEvent(QShowEvent* event) {
    OverlayDialog::showEvent(event);
    // Hardware keys type into the search field from the start.
    m_search->editor()->setFocus();
}

} // namespace tavrin
