/*
 * Drives the table browser page by touches and typed text, and checks what it shows against tables
 * built in each test's own database. Loads run as jobs on a database worker, so a test acts, calls
 * settle() and then reads the grid, pager and totals; checks made before settle() are about the
 * loading state itself. Jobs end in the order they were queued, which lets two tests park the
 * worker behind a promise and look at the page while a load still waits. Another compares a text
 * dump and the raw file bytes around each step to show that browsing writes nothing.
 */
#include "TableDataViewFixture.h"
#include "app/features/database_viewer/view/PageJumpDialog.h"
#include "app/features/database_viewer/view/RowDetailDialog.h"
#include "app/features/database_viewer/view/TableGrid.h"
#include "app/features/database_viewer/view/TableGridModel.h"
#include "app/features/database_viewer/view/TablePager.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/dialogs/CustomKeyboardDialog.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keypad/CustomKeypadCard.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/TouchKey.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"
#include "core/database/SqliteConnection.h"
#include "core/database/TableBrowserQueries.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <atomic>
#include <future>
#include <sqlite3.h>
#include <utility>

namespace tavrin::test {
namespace {

// Names that end or extend a statement when pasted into SQL text unquoted.
const QString kHostileTable = QStringLiteral("we\"ird'; DROP TABLE sys_items; --");
// The double quote would end a quoted identifier early, and the dashes would turn the rest of the
// statement into a comment.
const QString kHostileColumn = QStringLiteral("a\" OR 1=1 --");

// Doubles each inner quote and wraps the name, so a" OR 1=1 -- becomes "a"" OR 1=1 --" and stays
// one identifier. The name is taken by value because replace() edits it in place.
QString quoted(QString name) {
    return '"' + name.replace('"', "\"\"") + '"';
}

// The helpers that read the page dereference view, so open() or TableDataView::show() has to come
// before them.
class TableDataViewTest : public TableDataViewFixture {
protected:
    QString pagerText() const { return view->pager()->label()->text(); }
    bool previousEnabled() const { return view->pager()->previousButton()->isEnabled(); }
    bool nextEnabled() const { return view->pager()->nextButton()->isEnabled(); }
    int gridRows() const { return view->grid()->model()->rowCount(); }
    // The page swaps widgets in a stack, and the object name of the current one tells which state
    // is up: tableLoading, tableEmpty or tableGrid.
    std::string shownState() const {
        return view->findChild<QStackedWidget*>("tableGridStates")
            ->currentWidget()
            ->objectName()
            .toStdString();
    }
    // The row counts from the top of the loaded page, not of the table: with 100 rows a page, row
    // 0 of the second page is the 101st.
    QString cell(int row, int column) const {
        return view->grid()->model()->index(row, column).data().toString();
    }
    void click(QAbstractButton* button) {
        // A mistyped object name makes findChild() return null; this reports it as a failure
        // instead of crashing in the click.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void search(const QString& text) {
        view->searchEditor()->setText(text);
        settle();
    }
    QList<OverlayDialog*> dialogs() { return OverlayHost::of(&window)->dialogs(); }
    // The page itself is in the dialog list too, so the last entry is cast: null means that
    // something other than a T is on top, which is how tests see that a dialog has closed.
    template <typename T> T* topDialog() {
        return dialogs().isEmpty() ? nullptr : qobject_cast<T*>(dialogs().last());
    }
    void touchCell(int row, int column) {
        TableGrid* grid = view->grid();
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The schema and every row of every table, to show that browsing wrote nothing.
    std::string dump() {
        // Runs as a database job like the page's own loads, so it reads only after the jobs queued
        // before it have ended.
        return awaitTask(db->run([](Executor& e) {
            QStringList lines;
            const auto add = [&lines](const std::vector<Row>& rows) {
                for (const Row& row : rows) {
                    QStringList cells;
                    for (const auto& [column, value] : row) {
                        cells << column + '=' + dbValueToText(value);
                    }
                    lines << cells.join('|');
                }
            };
            add(e.query("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
            for (const QString& table : TableBrowserQueries::tableNames(e)) {
                add(e.query("SELECT * FROM " + quoted(table)));
            }
            // Counts the rows changed since the connection opened, so a write that was later
            // undone by another still shows, though the table contents would match.
            add(e.query("SELECT total_changes() AS changes"));
            return lines.join('\n').toStdString();
        }));
    }
    QByteArray fileBytes() {
        QByteArray bytes;
        // With a write-ahead log a fresh commit may sit only in the -wal file, so both files are
        // read; one that does not exist adds nothing.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QFile file(dir.path() + "/tavrin.db" + suffix);
            if (file.open(QIODevice::ReadOnly)) {
                bytes += file.readAll();
            }
        }
        return bytes;
    }
};

TEST_F(TableDataViewTest, PagesOfAHundredRowsWithChevronsByPosition) {
    fillNumbers("many", 250);
    // open() would settle and the loading state would be over, so the page is shown directly here.
    view = TableDataView::show(&window, *db, "many");
    EXPECT_EQ(shownState(), "tableLoading"); // until both the columns and the first page are in
    settle();
    EXPECT_EQ(view->columns(), (std::vector<QString>{"n", "label"}));
    EXPECT_EQ(pagerText(), "1 / 3 (250)");
    EXPECT_FALSE(previousEnabled());
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(shownState(), "tableGrid");
    EXPECT_EQ(gridRows(), 100);
    EXPECT_EQ(view->grid()->model()->headerData(1, Qt::Horizontal).toString(), "label");

    click(view->pager()->nextButton());
    settle();
    EXPECT_EQ(pagerText(), "2 / 3 (250)");
    EXPECT_TRUE(previousEnabled());
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(cell(0, 0), "101");

    click(view->pager()->nextButton());
    settle();
    EXPECT_EQ(pagerText(), "3 / 3 (250)");
    EXPECT_EQ(gridRows(), 50);
    EXPECT_EQ(cell(49, 1), "satır 250");
    EXPECT_FALSE(nextEnabled());
    // Page numbers in code start at 0, so index 2 is the page the pager calls 3.
    view->nextPage(); // the last page: nothing, not even a load
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->currentPage(), 2);

    // There is no settle() between the two touches: the page number and the button have to follow
    // the first touch at once, or the second would not get from 3 to 1.
    click(view->pager()->previousButton());
    click(view->pager()->previousButton());
    settle();
    EXPECT_EQ(pagerText(), "1 / 3 (250)");
    EXPECT_EQ(cell(0, 0), "1");
    view->prevPage();
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(TableDataViewTest, EmptyTable) {
    exec("CREATE TABLE empty_one (a TEXT)");
    open("empty_one");
    EXPECT_EQ(shownState(), "tableEmpty");
    EXPECT_EQ(view->findChild<QLabel*>("tableEmpty")->text(), "Kayıt bulunamadı");
    // A table without rows still counts as one page, so the pager does not read "1 / 0".
    EXPECT_EQ(pagerText(), "1 / 1 (0)");
    EXPECT_FALSE(previousEnabled());
    EXPECT_FALSE(nextEnabled());
}

TEST_F(TableDataViewTest, TotalPagesHeldBetweenOneAndTheMost) {
    // Pages are rows divided by 100, rounded up: 101 rows need 2. 99999900 rows fill exactly
    // 999999 pages, and one more row would need 1000000 but is held at 999999.
    const std::pair<qint64, qint64> cases[] = {
        {0, 1}, {1, 1}, {100, 1}, {101, 2}, {250, 3}, {99999900, 999999}, {99999901, 999999}};
    for (const auto& [rows, pages] : cases) {
        EXPECT_EQ(totalPagesFor(rows), pages) << rows;
    }
}

TEST_F(TableDataViewTest, SearchFollowsLikeOverEveryColumn) {
    exec("CREATE TABLE mixed (id INTEGER, name TEXT, amount INTEGER, note TEXT)");
    exec("INSERT INTO mixed VALUES (1, 'ABC', 1120, NULL), (2, 'xyz', 7, 'not'), (3, NULL, 5, NULL), "
         "(NULL, NULL, NULL, NULL)");
    open("mixed");
    // Of the four rows, the last is null in every column, so "%" finds 3. "12" is found inside the
    // amount 1120.
    const std::pair<QString, int> cases[] = {
        {"abc", 1},  // ASCII case is ignored
        {"12", 1},   // a number matches by its digits
        {"null", 0}, // a null is no text: it never matches
        {"%", 3},    // every row with at least one value
        {"x_z", 1},  // "_" stands for one character
        {"' OR 1=1 --", 0}, {"\"; DROP TABLE sys_items; --", 0},
    };
    for (const auto& [text, matches] : cases) {
        SCOPED_TRACE(text.toStdString());
        search(text);
        EXPECT_EQ(view->searchText(), text);
        EXPECT_EQ(view->totalRows(), matches);
        EXPECT_EQ(gridRows(), matches);
        EXPECT_EQ(pagerText(), QStringLiteral("1 / 1 (%1)").arg(matches));
    }
    // An empty search applies no filter at all, so the all-null row that "%" leaves out is back
    // and the total is 4.
    search("");
    EXPECT_EQ(view->totalRows(), 4);
}

TEST_F(TableDataViewTest, SearchGoesBackToTheFirstPageAndCountsMatches) {
    fillNumbers("many", 250);
    open("many");
    click(view->pager()->nextButton());
    click(view->pager()->nextButton());
    settle();
    ASSERT_EQ(view->currentPage(), 2);

    // "1" is in 1, 10-19, 21, 31, ..., 100-199, 201, 210-219, 221, ...: counted the same way here.
    int expected = 0;
    // Gives 19 up to 99, 100 from 100 to 199 and 14 from 200 on, so 133 matches on 2 pages. The
    // label adds no digits of its own, so counting n is enough.
    for (int n = 1; n <= 250; ++n) {
        expected += QString::number(n).contains('1') ? 1 : 0;
    }
    // The leading blanks are trimmed before the search; kept, they would match nothing, as no
    // value holds two blanks in a row.
    search("  1");
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_EQ(view->totalRows(), expected);
    EXPECT_EQ(pagerText(), QStringLiteral("1 / %1 (%2)").arg(totalPagesFor(expected)).arg(expected));

    // "Yenile" reloads the same page for the same search.
    click(view->pager()->nextButton());
    click(view->findChild<IconButton*>("tableRefresh"));
    settle();
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(view->totalRows(), expected);

    // A trailing blank or a cursor move changes nothing, so nothing loads.
    view->searchEditor()->setText("  1 ");
    EXPECT_FALSE(view->isLoading());
    view->searchEditor()->setCursorPosition(0);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->searchText(), "1");

    // Clearing the text starts a load by itself, without a further touch.
    click(view->findChild<IconButton*>("tableSearchClear"));
    EXPECT_TRUE(view->isLoading());
    settle();
    EXPECT_EQ(view->totalRows(), 250);
}

TEST_F(TableDataViewTest, PageJumpAnswers) {
    struct Case {
        PageJumpDialog::Answer answer;
        std::optional<qint64> page;
    };
    // Answers are typed from 1 and turned into an index from 0, so with 12 pages "12" gives 11
    // while "0" and "13" are refused. The 20-digit number does not fit in 64 bits and must give no
    // page instead of wrapping round to one. A missing answer stands for a dialog closed without
    // one.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"13", std::nullopt},
        {"x", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12", 11},
        {"1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageJumpDialog::pageIndexFrom(c.answer, 12), c.page)
            << c.answer.value_or("(none)").toStdString();
    }
    // A digit is appended to the text so far, and the keypad's "." leaves the text as it was.
    EXPECT_EQ(PageJumpDialog::afterKey("3", "7"), "37");
    EXPECT_EQ(PageJumpDialog::afterKey("3", "."), "3");
    EXPECT_EQ(PageJumpDialog::afterKey("", "0"), "0");
}

TEST_F(TableDataViewTest, PageJumpDialogOnTheKeypad) {
    fillNumbers("many", 250);
    open("many");
    click(view->pager()->nextButton());
    settle();

    // Opens the dialog from the pager label, checks its texts, touches the keys in order and waits
    // for any load that follows; "×" stands for the close button, which is not on the keypad.
    const auto jump = [this](const QStringList& keys) {
        click(view->pager()->label());
        auto* dialog = topDialog<CustomKeyboardDialog>();
        EXPECT_NE(dialog, nullptr);
        // EXPECT does not leave the function, so a missing dialog has to be caught here before it
        // is dereferenced.
        if (dialog == nullptr) {
            return;
        }
        EXPECT_EQ(dialog->findChild<QLabel*>("keyboardDialogTitle")->text(), "Sayfa Numarası");
        EXPECT_EQ(dialog->findChild<QLabel*>("keyboardDialogSubtitle")->text(), "Toplam 3 sayfa (1 - 3)");
        QLineEdit* entry = dialog->textField()->editor();
        EXPECT_TRUE(entry->isReadOnly());
        EXPECT_EQ(entry->placeholderText(), "Sayfa No");
        // The entry opens holding the current page, and keys are appended to it: on page 2 a touch
        // on "7" makes 27. That is why most of the calls below begin with "C".
        EXPECT_EQ(entry->text(), QString::number(view->currentPage() + 1));
        for (const QString& key : keys) {
            if (key == "×") {
                click(dialog->closeButton());
            } else {
                click(dialog->keypad()->key(key));
            }
        }
        // settle() waits only for jobs queued before its own, so pending events are handled first
        // in case one of them starts the load.
        QApplication::processEvents();
        settle();
    };

    jump({"7", "✓"}); // 27 is past the last page
    EXPECT_EQ(view->currentPage(), 1);
    // The page is the topmost dialog again, so a refused number closes the keypad just as an
    // accepted one does.
    EXPECT_TRUE(dialogs().endsWith(view.data()));
    jump({"C", "0", "✓"});
    EXPECT_EQ(view->currentPage(), 1);
    jump({"C", "✓"}); // empty
    EXPECT_EQ(view->currentPage(), 1);
    jump({"C", "3", "✓"});
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(pagerText(), "3 / 3 (250)");
    // On page 3 the entry holds "3"; the backspace empties it, the point is dropped, and "1" leads
    // to index 0.
    jump({"⌫", ".", "1", "✓"}); // "." is ignored
    EXPECT_EQ(view->currentPage(), 0);
    jump({"C", "2", "×"}); // closed without an answer
    EXPECT_EQ(view->currentPage(), 0);

    // A touch beside the dialog closes it without an answer.
    click(view->pager()->label());
    ASSERT_NE(topDialog<CustomKeyboardDialog>(), nullptr);
    // The click lands near the corner of the widget that holds the dialog, outside the dialog's
    // own area.
    QTest::mouseClick(topDialog<CustomKeyboardDialog>()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(topDialog<CustomKeyboardDialog>(), nullptr);
    EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(TableDataViewTest, NullIsADashInTheGridAndNullInTheDetail) {
    exec("CREATE TABLE items (id INTEGER, name TEXT, price REAL, note TEXT)");
    exec("INSERT INTO items VALUES (7, 'Elma', 12.5, NULL)");
    open("items");
    EXPECT_EQ(cell(0, 3), "-");
    // The colour sets a null apart from a text value that happens to be "-".
    EXPECT_EQ(view->grid()->model()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(),
              QColor(0xFF94A3B8));
    EXPECT_EQ(cell(0, 2), "12.5");

    // Touching one cell opens the detail of its whole row, so the four columns are expected there
    // and not only the touched name.
    touchCell(0, 1);
    auto* detail = topDialog<RowDetailDialog>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->findChild<QLabel*>("rowDetailTitle")->text(), "items Kayıt Detayı");
    const QStringList names = {"id", "name", "price", "note"};
    const QStringList values = {"7", "Elma", "12.5", "null"};
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("rowDetailName_%1").arg(i))->text(), names[i]);
        EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("rowDetailValue_%1").arg(i))->text(), values[i]);
    }
    auto* nullLabel = detail->findChild<QLabel*>("rowDetailValue_3");
    EXPECT_EQ(nullLabel->palette().color(QPalette::WindowText), QColor(0xFF94A3B8));
    EXPECT_EQ(detail->width(), RowDetailDialog::kContentWidth + 48);
    click(detail->findChild<QPushButton*>("rowDetailClose"));
    EXPECT_EQ(topDialog<RowDetailDialog>(), nullptr);
}

TEST_F(TableDataViewTest, LongValuesAreCutToTwoLinesOfAtMost220) {
    // 40 times 11 characters makes 440, far more than two lines of a cell can hold.
    const QString longText = QString("uzun metin ").repeated(40);
    exec("CREATE TABLE wide (short TEXT, long TEXT)");
    exec("INSERT INTO wide VALUES ('a', '" + longText + "')");
    open("wide");
    EXPECT_LE(view->grid()->columnWidth(1), TableGrid::kMaxCellWidth);
    // Asks for the line breaking directly, with a fixed width, so the result does not depend on
    // how wide the grid made the column. A cut text ends in an ellipsis (U+2026), while one that
    // fits comes back as a single unchanged line.
    const QStringList lines = TableGrid::cellLines(longText, view->grid()->font(), 196, TableGrid::kMaxLines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(TableGrid::cellLines("kısa", view->grid()->font(), 196, 2), QStringList{"kısa"});
}

TEST_F(TableDataViewTest, QuotedNamesOpenCountPageAndSearchWithoutChangingTheDatabase) {
    exec("CREATE TABLE " + quoted(kHostileTable) + " (id INTEGER, " + quoted(kHostileColumn) + " TEXT)");
    // Row 7 alone holds the text x' OR 1=1 --, so a search for that fragment must find exactly one
    // row; read as SQL it would match all 150.
    exec("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 150) INSERT INTO " +
         quoted(kHostileTable) + " SELECT n, CASE WHEN n = 7 THEN 'x'' OR 1=1 --' ELSE 'v' || n END FROM c");
    // Gives sys_items a row that the dump would miss if one of the DROP texts ever ran.
    exec("INSERT INTO sys_items (vexa_id, name, firmaid) VALUES (1, 'Elma', 1)");
    settle();
    // The baseline is taken only after the tables are filled, because the dump includes the
    // running count of changed rows.
    const std::string before = dump();
    const QByteArray bytes = fileBytes();
    const auto unchanged = [&](const char* after) {
        EXPECT_EQ(dump(), before) << after;
        EXPECT_EQ(fileBytes(), bytes) << after;
    };

    open(kHostileTable);
    EXPECT_EQ(view->columns(), (std::vector<QString>{"id", kHostileColumn}));
    EXPECT_EQ(pagerText(), "1 / 2 (150)");
    unchanged("opening");
    click(view->pager()->nextButton());
    settle();
    EXPECT_EQ(gridRows(), 50);
    unchanged("paging");
    click(view->findChild<IconButton*>("tableRefresh"));
    settle();
    EXPECT_EQ(view->currentPage(), 1);
    unchanged("refresh");

    // The third text differs from the first only in its quote mark: no value holds a double quote,
    // so it finds nothing. No value is null here, so "%" finds all 150.
    const std::pair<QString, int> searches[] = {
        {"' OR 1=1 --", 1}, // the one value holding it, as text
        {"\"; DROP TABLE sys_items; --", 0},
        {"\" OR 1=1 --", 0},
        {"%", 150},
        {"x') OR ('1'='1", 0},
    };
    for (const auto& [text, matches] : searches) {
        SCOPED_TRACE(text.toStdString());
        search(text);
        EXPECT_EQ(view->totalRows(), matches);
        unchanged("a search");
    }
    // The last search left the grid empty; this brings the rows back so that there is a cell to
    // touch.
    search("%");
    touchCell(0, 1);
    ASSERT_NE(topDialog<RowDetailDialog>(), nullptr);
    EXPECT_EQ(topDialog<RowDetailDialog>()->findChild<QLabel*>("rowDetailName_1")->text(), kHostileColumn);
    unchanged("the detail");
}

TEST_F(TableDataViewTest, LoadsEndInOrderAndOnlyTheLastStartedOneIsDrawn) {
    fillNumbers("many", 250);
    open("many");

    // The worker runs jobs in order: hold it behind a gate so one load ends while a newer one still waits.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Settled, so the 89 rows holding a "2" are on screen. "25" would give 4, so the total tells
    // whether the older result was drawn.
    search("2");
    const qint64 twos = view->totalRows();
    view->searchEditor()->setText("25");
    // The order of these calls is the setup: the load for "25", the marker, the gate, then the
    // load for "250". Awaiting the marker proves that the first is over, and the gate keeps the
    // last from starting.
    auto marker = db->run([](Executor&) { return 0; });
    auto held = db->run([opened](Executor&) {
        opened.wait();
        return 0;
    });
    view->searchEditor()->setText("250");
    // The load for "25" has ended; the one for "250", started later, still waits behind the gate.
    awaitTask(std::move(marker));
    // Hands the ended load's result to the page; without this the old total would still stand
    // simply because nothing had been delivered yet.
    QApplication::processEvents();
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(shownState(), "tableLoading");
    EXPECT_EQ(view->totalRows(), twos) << "an older load reached the screen";
    // The gate must open before settle(), whose own job is queued behind it and would otherwise
    // wait for ever.
    gate.set_value();
    settle();
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->totalRows(), 1);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(cell(0, 0), "250");
}

// Counts the searches that reach SQLite (statements with LIKE), whatever the page makes of them.
int tracedStatement(unsigned, void* searches, void*, void* sql) {
    if (QByteArray(static_cast<const char*>(sql)).contains(" LIKE ")) {
        // SQLite calls this on the thread that runs the statement, while the test reads the count
        // from its own, hence the atomic.
        ++*static_cast<std::atomic<int>*>(searches);
    }
    return 0;
}

TEST_F(TableDataViewTest, OnlyTheLatestQueuedSearchRunsAndClosingDropsTheRest) {
    fillNumbers("many", 250);
    std::atomic<int> searches = 0;
    db->addOpenHook([&searches](Executor& e) {
        sqlite3_trace_v2(e.connection().handle(), SQLITE_TRACE_STMT, tracedStatement, &searches);
    });
    // The counter is not reset after opening, so the 2 expected further down also shows that a
    // load without a search uses no LIKE.
    open("many");
    // Typed while the worker is busy (a run's unit, an older search): each keystroke queues a search.
    const auto typeWhileHeld = [this](const QStringList& texts) {
        std::promise<void> gate;
        // The job keeps its own copy of the shared future, so the promise can be moved out to the
        // caller, who decides when the worker goes on.
        auto held = db->run([opened = gate.get_future().share()](Executor&) {
            opened.wait();
            return 0;
        });
        for (const QString& text : texts) {
            view->searchEditor()->setText(text);
        }
        return std::pair(std::move(gate), std::move(held));
    };

    // The three texts are queued behind the gate, so the first two are already outdated when the
    // worker gets to them. Running them all would trace 6 statements instead of 2.
    auto [gate, held] = typeWhileHeld({"2", "24", "249"});
    gate.set_value();
    awaitTask(std::move(held));
    settle();
    EXPECT_EQ(searches.load(), 2) << "one page and its count, for the last text only";
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->totalRows(), 1);
    EXPECT_EQ(cell(0, 0), "249");
    EXPECT_TRUE(OverlayHost::of(&window)->banners().isEmpty()) << "a dropped search is no failure";

    searches = 0;
    auto [closingGate, closingHeld] = typeWhileHeld({"1", "12"});
    // Closes while both searches still wait behind the gate; opened first, the gate could let one
    // of them run before the close.
    view->close();
    closingGate.set_value();
    awaitTask(std::move(closingHeld));
    settle();
    EXPECT_EQ(searches.load(), 0) << "a closed page's queued searches ran";
}

TEST_F(TableDataViewTest, AFailedLoadKeepsTheRowsAndSaysWhy) {
    fillNumbers("many", 30);
    open("many");
    // The table disappears behind the page's back, so the refresh fails in SQLite, while the 30
    // rows, the total and the column names stay from the last good load.
    exec("DROP TABLE many");
    click(view->findChild<IconButton*>("tableRefresh"));
    settle();
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(gridRows(), 30);
    EXPECT_EQ(view->totalRows(), 30);
    EXPECT_EQ(view->columns().size(), 2u);
    const QList<QWidget*> banners = OverlayHost::of(&window)->banners();
    ASSERT_EQ(banners.size(), 1);
    auto* banner = qobject_cast<TopSnackbarBar*>(banners.last());
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->message().startsWith("Veriler yüklenirken hata: "))
        << banner->message().toStdString();
    // Longer than the fixed prefix, so the message carries a cause as well.
    EXPECT_GT(banner->message().size(), QStringLiteral("Veriler yüklenirken hata: ").size());
    EXPECT_EQ(banner->color(), QColor(0xFFEF4444));
}

TEST_F(TableDataViewTest, LetterKeyboardTypesIntoTheSearch) {
    fillNumbers("many", 250);
    open("many");
    auto* button = view->findChild<IconButton*>("tableSearchKeyboardButton");
    click(button);
    // Lets the layout settle before positions are compared.
    QApplication::processEvents();
    ASSERT_TRUE(view->isKeyboardShown());
    QWidget* panel = view->keyboard();
    EXPECT_TRUE(panel->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so a panel flush with the lower edge
    // ends at the height minus 1.
    EXPECT_EQ(panel->geometry().bottom(), view->height() - 1);
    EXPECT_EQ(panel->width(), view->width());
    // The grid ends above the keyboard, so its last lines can be scrolled into view.
    EXPECT_LE(view->grid()->mapTo(view, QPoint(0, view->grid()->height())).y(), panel->y());
    EXPECT_EQ(button->look().icon, icons::keyboardHide);

    CustomLetterKeypadStandalone* keyboard = view->keyboard();
    click(keyboard->key("2"));
    click(keyboard->key("4"));
    click(keyboard->key("9"));
    EXPECT_EQ(view->searchEditor()->text(), "249");
    // Takes back the 9, so the search runs for "24".
    click(keyboard->findChild<TouchKey*>("letterKeyboardBackspace"));
    settle();
    EXPECT_EQ(view->searchText(), "24");
    EXPECT_EQ(view->totalRows(), 13); // 24, 124, 224, 240 to 249

    click(keyboard->findChild<TouchKey*>("letterKeyboardSubmit"));
    EXPECT_FALSE(view->isKeyboardShown());
    EXPECT_FALSE(panel->isVisible());
    QApplication::processEvents();
    // The hidden panel keeps its last geometry, so its old top edge still serves as the mark that
    // the grid has grown past.
    EXPECT_GT(view->grid()->mapTo(view, QPoint(0, view->grid()->height())).y(), panel->y());
}

TEST_F(TableDataViewTest, BackArrowClosesThePage) {
    fillNumbers("many", 3);
    open("many");
    EXPECT_EQ(view->findChild<QLabel*>("servicePageTitle")->text(), "many");
    click(view->findChild<IconButton*>("servicePageBack"));
    // Read before events are handled again: view is a QPointer and turns null once the page is
    // deleted.
    EXPECT_FALSE(view->isOpen());
    // A load that ends after the page closed touches nothing.
    QApplication::processEvents();
}

} // namespace
} // namespace tavrin::test
