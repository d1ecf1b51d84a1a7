// The database viewer page: table list, filter, on-screen keyboard, row counts, failures, and that it only
// reads and leaves the kiosk's scanner working under it.

#include "../../scanner/view/ScannerViewFixture.h"
#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "WidgetPng.h"
#include "app/features/database_viewer/view/DatabaseViewerView.h"
#include "app/features/database_viewer/view/TableDataView.h"
#include "app/features/database_viewer/view/TableListEntry.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/TouchKey.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {
namespace {

// In name order, as the page lists them. The headers reading "4 / 4 Tablo" rest on this being the
// complete list.
const QStringList kAllTables{"sys_items", "sys_items_altbirimler", "sys_parametreler", "sys_sync"};

// Every catalogue entry and every row of every table, to show that nothing was written.
using Dump = std::vector<std::pair<QString, std::vector<Row>>>;

// Reads the catalogue and then the tables named in it, within one run() call and in a fixed order,
// so that two dumps of an unchanged database are equal.
Dump dumpDatabase(DatabaseManager& db) {
    auto reading = db.run([](Executor& e) {
        Dump dump;
        const auto catalogue =
            e.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        dump.emplace_back(QStringLiteral("sqlite_master"), catalogue);
        for (const Row& entry : catalogue) {
            // Other entries, such as indexes, hold no rows of their own to select; the catalogue
            // dump covers them with their sql.
            if (std::get<QString>(entry.at(QStringLiteral("type"))) == QStringLiteral("table")) {
                const QString name = std::get<QString>(entry.at(QStringLiteral("name")));
                // A table without rowid is read in its key's order anyway.
                const bool keyed = std::get<QString>(entry.at(QStringLiteral("sql")))
                                       .contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive);
                // Naming rowid on a table declared without it would make the query fail.
                const QString order = keyed ? QString() : QStringLiteral(" ORDER BY rowid");
                dump.emplace_back(name, e.query(QStringLiteral("SELECT * FROM \"%1\"%2").arg(name, order)));
            }
        }
        return dump;
    });
    return awaitTask(std::move(reading));
}

// The task gets its own copy of the list, and awaitTask() sees it through, so the rows are in
// place when this returns.
void execAll(DatabaseManager& db, const QStringList& statements) {
    auto writing = db.run([statements](Executor& e) {
        for (const QString& sql : statements) {
            e.execute(sql);
        }
    });
    awaitTask(std::move(writing));
}

// Two products, one alternate unit and two parameters; the change log stays empty.
const QStringList kKioskRows{
    "INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (1, 1, 'Su 0,5 L', '111', "
    "'2,50')",
    "INSERT INTO sys_items (vexa_id, firmaid, name, barkod, sales_price) VALUES (2, 1, 'Çay', '222', '40')",
    "INSERT INTO sys_items_altbirimler (vexa_id, item_id, firmaid, ana_birim, alt_birim, carpan, fiyat_1) "
    "VALUES (10, 2, 1, 'ADET', 'KOLI', '12', '450')",
    "INSERT INTO sys_parametreler (vexa_id, firmaid, subeid, kod, deger) VALUES (1, 1, NULL, '6-6', '1')",
    "INSERT INTO sys_parametreler (vexa_id, firmaid, subeid, kod, deger) VALUES (2, 1, '3', '6-6', '2')",
};

// Gives each test a new database in its own temporary folder, filled with kKioskRows. The page
// comes up only with open(), so a test can add tables or swap the database before that.
class DatabaseViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        db = std::make_unique<DatabaseManager>(home.filePath(QStringLiteral("tavrin.db")));
        // Nothing here creates the tables these rows go into; the manager has to bring the schema
        // with it.
        execAll(*db, kKioskRows);
    }
    // The page was given the database, so the window goes first, while the database still exists.
    void TearDown() override { window.reset(); }

    // Shows the page in a window of the given size and waits until the table list has loaded.
    DatabaseViewerView& open(QSize size = {1280, 800}) {
        window = std::make_unique<QWidget>();
        window->resize(size);
        window->setStyleSheet(AppTheme::styleSheet(AppTheme::lightTheme())); // as under the root application
        window->show();
        window->activateWindow();
        // Hardware keys go to the focused widget of an active window, so the page is shown only
        // once the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        viewer = DatabaseViewerView::show(window.get(), *db);
        // Attached after show() has returned. The spy misses nothing as long as counts are asked
        // for in a later turn of the event loop, which the wait below runs.
        counts = std::make_unique<QSignalSpy>(viewer.data(), &DatabaseViewerView::rowCountRequested);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !viewer->isLoading(); }));
        return *viewer;
    }

    // A missing child is reported by name and returned as null, so the test goes on after the
    // failure.
    template <typename T = QWidget> T* child(const QString& name) const {
        T* found = viewer->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void touch(const QString& name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    void touchKey(const QString& label) {
        QTest::mouseClick(child<CustomLetterKeypadStandalone>("databaseViewerKeyboard")->key(label),
                          Qt::LeftButton);
    }
    QLineEdit& field() const { return *viewer->searchField(); }

    // The names of the entries on the page, top to bottom.
    QStringList visibleEntries() const {
        QStringList names;
        for (const TableListEntry* entry : viewer->findChildren<TableListEntry*>()) {
            // Entries that are filtered out may still be children of the page, so hidden ones are
            // skipped. Being scrolled out of view does not count as hidden.
            if (entry->isVisibleTo(viewer)) {
                names << entry->tableName();
            }
        }
        return names;
    }
    QString headerCount() const { return child<QLabel>("databaseViewerTableCount")->text(); }
    QString emptyText() const {
        auto* label = child<QLabel>("tableListEmptyText");
        // A hidden label counts as no message, whatever text it still holds.
        return label->isVisibleTo(viewer) ? label->text() : QString();
    }
    bool waitForCount(const QString& table, const QString& text) {
        return QTest::qWaitFor([&] {
            // Looked up anew at each try, so an entry replaced in the meantime does no harm. The
            // entry has to exist from the start, though: child() records a failure the first time
            // it is not found.
            TableListEntry* entry = child<TableListEntry>("tableEntry_" + table);
            return entry != nullptr && entry->countText() == text;
        });
    }
    ScopedManualScheduler clock;
    QTemporaryDir home;
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<QWidget> window;
    // Becomes null by itself when the page is deleted, for instance together with the window.
    QPointer<DatabaseViewerView> viewer;
    // Holds one record for each row count the page has asked for since open().
    std::unique_ptr<QSignalSpy> counts;
};

TEST_F(DatabaseViewerTest, ListsTheKioskTablesWithTheirRowCounts) {
    open();
    EXPECT_EQ(visibleEntries(), kAllTables);
    EXPECT_EQ(headerCount(), "4 / 4 Tablo");
    EXPECT_TRUE(waitForCount("sys_items", "2 kayıt"));
    EXPECT_TRUE(waitForCount("sys_items_altbirimler", "1 kayıt"));
    EXPECT_TRUE(waitForCount("sys_parametreler", "2 kayıt"));
    EXPECT_TRUE(waitForCount("sys_sync", "0 kayıt")); // the empty change log
    // Four tables, four requests: no count is asked for twice.
    EXPECT_EQ(counts->count(), 4);
    EXPECT_EQ(awaitTask(viewer->getTableRowCount("no_such_table")), 0); // a failed count reads 0
}

// The header reads shown / total. The last field is the text expected in place of the list, or ""
// when that label must be hidden.
struct FilterCase {
    const char* typed;
    QStringList shown;
    const char* header;
    const char* empty;
};

// The cases run one after another on the same page, so each also shows that the previous filter
// has gone: after "urunler" has emptied the list, "" has to bring back the four tables and hide
// the message.
TEST_F(DatabaseViewerTest, FilterMatchesTrimmedNamesIgnoringCase) {
    open();
    const FilterCase cases[] = {
        {"SYS_ITEM", {"sys_items", "sys_items_altbirimler"}, "2 / 4 Tablo", ""},
        {"  param  ", {"sys_parametreler"}, "1 / 4 Tablo", ""},
        {"SYNC", {"sys_sync"}, "1 / 4 Tablo", ""},
        {"items_alt", {"sys_items_altbirimler"}, "1 / 4 Tablo", ""},
        {"   ", kAllTables, "4 / 4 Tablo", ""},
        {"urunler", {}, "0 / 4 Tablo", "Aramaya uygun tablo yok"},
        {"", kAllTables, "4 / 4 Tablo", ""},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The filter works within setText(), so the results are read without running the event
        // loop.
        field().setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(visibleEntries(), c.shown);
        EXPECT_EQ(headerCount(), c.header);
        EXPECT_EQ(emptyText(), c.empty);
    }
}

TEST_F(DatabaseViewerTest, RefreshShowsAllTablesUntilTheTextChangesAgain) {
    open();
    field().setText("sync");
    ASSERT_EQ(visibleEntries(), QStringList{"sys_sync"});

    touch("databaseViewerRefresh");
    // Loading begins within the touch, so the spinner can be checked before the wait lets the load
    // finish.
    EXPECT_TRUE(viewer->isLoading());
    EXPECT_TRUE(child("tableListSpinner")->isVisibleTo(viewer));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer->isLoading(); }));
    // The field keeps its text although it no longer filters: "sync" stands above a list of four
    // tables.
    EXPECT_EQ(field().text(), "sync");
    EXPECT_EQ(visibleEntries(), kAllTables);
    EXPECT_EQ(headerCount(), "4 / 4 Tablo");

    field().setCursorPosition(1); // a cursor move is not a new filter
    EXPECT_EQ(visibleEntries(), kAllTables);
    // One letter less is a change of text, so the filter applies again; "syn" still fits only
    // sys_sync.
    field().setText("syn");
    EXPECT_EQ(visibleEntries(), QStringList{"sys_sync"});

    touch("tableSearchClear");
    EXPECT_EQ(field().text(), "");
    EXPECT_EQ(visibleEntries(), kAllTables);
}

TEST_F(DatabaseViewerTest, KeyboardTypesAtTheCursorAndTamamHidesIt) {
    open();
    auto* keyboard = child<CustomLetterKeypadStandalone>("databaseViewerKeyboard");
    auto* button = child<IconButton>("tableSearchKeyboardButton");
    EXPECT_EQ(button->look().icon, icons::keyboard);
    EXPECT_EQ(button->toolTip(), "Ekran Klavyesi");

    touch("tableSearchKeyboardButton");
    ASSERT_TRUE(keyboard->isVisible());
    EXPECT_EQ(button->look().icon, icons::keyboardHide);
    EXPECT_EQ(button->look().iconColor, QColor(0xFF6366F1));
    // The bottom of a QRect is its last row, top + height - 1, so this puts the keyboard flush
    // with the lower edge of the page.
    EXPECT_EQ(keyboard->geometry().bottom(), viewer->height() - 1);
    EXPECT_EQ(keyboard->height(), DatabaseViewerView::kListMarginWithKeyboard);
    // The list gets a wide margin below while the keyboard covers that part, so its last entries
    // can be scrolled clear of the keys. Once the keyboard is hidden the margin is back to 20.
    EXPECT_EQ(child("tableListContent")->layout()->contentsMargins().bottom(), 340);

    field().setText("sys_tems");
    // Position 4 is right behind the underscore of "sys_tems", so the i makes "sys_items" and
    // leaves the cursor at 5.
    field().setCursorPosition(4);
    touchKey("i");
    EXPECT_EQ(field().text(), "sys_items");
    EXPECT_EQ(field().cursorPosition(), 5);
    EXPECT_EQ(visibleEntries(), (QStringList{"sys_items", "sys_items_altbirimler"}));

    // With nothing before the cursor, backspace must change neither the text nor the position.
    field().setCursorPosition(0);
    touch("letterKeyboardBackspace");
    EXPECT_EQ(field().text(), "sys_items");
    EXPECT_EQ(field().cursorPosition(), 0);

    touch("letterKeyboardSpace");
    EXPECT_EQ(field().text(), " sys_items"); // trimmed by the filter
    EXPECT_EQ(visibleEntries(), (QStringList{"sys_items", "sys_items_altbirimler"}));

    touch("letterKeyboardSubmit");
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_FALSE(viewer->isKeyboardShown());
    EXPECT_EQ(button->look().icon, icons::keyboard);
    EXPECT_EQ(child("tableListContent")->layout()->contentsMargins().bottom(), 20);
}

TEST_F(DatabaseViewerTest, HardwareKeysTypeIntoTheSearchField) {
    open();
    for (char c : std::string("param")) {
        // Sent to the window and not to the field, so the text arrives only if the page has given
        // its search field the focus.
        QTest::keyClick(window->windowHandle(), c);
    }
    EXPECT_EQ(field().text(), "param");
    EXPECT_EQ(visibleEntries(), QStringList{"sys_parametreler"});
}

TEST_F(DatabaseViewerTest, CountsAreAskedOnlyForEntriesOnScreen) {
    QStringList extra;
    for (int i = 0; i < 60; ++i) {
        // Padded to two digits, extra_00 to extra_59, so that name order and number order agree.
        extra << QStringLiteral("CREATE TABLE extra_%1 (x INTEGER)").arg(i, 2, 10, QLatin1Char('0'));
    }
    execAll(*db, extra);
    // With 60 extra tables the list is far longer than this low window. In name order extra_00
    // comes first and sys_sync last, so one is on screen and the other well below it.
    open({1280, 600});
    ASSERT_EQ(viewer->allTables().size(), 64u);
    ASSERT_TRUE(waitForCount("extra_00", "0 kayıt"));
    // Gives requests for further entries a chance to arrive before they are counted.
    QApplication::processEvents();
    EXPECT_GT(counts->count(), 0);
    // A loose limit: more entries than fit on the screen, but far fewer than the 64 there are.
    EXPECT_LT(counts->count(), 20);
    EXPECT_FALSE(child<TableListEntry>("tableEntry_sys_sync")->countAsked());
}

TEST_F(DatabaseViewerTest, AFailedLoadShowsTheRedNoticeAndNoTables) {
    // A file where the database's folder should be: the database cannot be opened.
    QFile blocker(home.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Takes the place of the database from SetUp before any page uses it. Creating the manager on
    // this path has to succeed; the failure belongs to the page's load.
    db = std::make_unique<DatabaseManager>(home.filePath(QStringLiteral("blocked/tavrin.db")));
    open();
    // Not the text for a filter without a match, which is "Aramaya uygun tablo yok".
    EXPECT_EQ(emptyText(), "Tablo bulunamadı");
    EXPECT_EQ(headerCount(), "0 / 0 Tablo");
    const QList<TopSnackbarBar*> bars = window->findChildren<TopSnackbarBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.front()->color(), QColor(0xFFEF4444));
    EXPECT_EQ(bars.front()->icon(), icons::errorOutline);
    EXPECT_TRUE(bars.front()->message().startsWith("Tablolar yüklenirken hata oluştu: "))
        << bars.front()->message().toStdString();
    // Longer than the fixed opening, so a cause has been added behind it.
    EXPECT_GT(bars.front()->message().size(), QStringLiteral("Tablolar yüklenirken hata oluştu: ").size());
}

TEST_F(DatabaseViewerTest, EveryActionOnlyReadsAndAnEntryOpensItsTable) {
    // Taken before the page exists, so that its loading is covered by the comparison as well.
    const Dump before = dumpDatabase(*db);
    open();
    field().setText("items");
    touch("databaseViewerRefresh");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer->isLoading(); }));
    touch("tableSearchKeyboardButton");
    touchKey("s");
    touch("letterKeyboardSubmit");
    ASSERT_TRUE(waitForCount("sys_items", "2 kayıt"));

    touch("tableEntry_sys_items");
    const QList<OverlayDialog*> open = OverlayHost::of(window.get())->dialogs();
    // The page is itself a dialog of the overlay, so the opened table is the second one and the
    // last in the list.
    ASSERT_EQ(open.size(), 2);
    EXPECT_NE(qobject_cast<TableDataView*>(open.back()), nullptr);
    // The table lies over the page, so it is closed before the page's own close button is touched.
    open.back()->close();

    touch("databaseViewerClose");
    EXPECT_FALSE(viewer->isOpen());
    // Compared at the very end, after filter, refresh, typing, counting, opening a table and
    // closing.
    EXPECT_TRUE(dumpDatabase(*db) == before);
}

// The second way out, beside the close button used in the test before.
TEST_F(DatabaseViewerTest, BackArrowClosesThePage) {
    open();
    touch("servicePageBack");
    EXPECT_FALSE(viewer->isOpen());
    EXPECT_TRUE(OverlayHost::of(window.get())->dialogs().isEmpty());
}

TEST_F(DatabaseViewerTest, ScreenshotWithTheKeyboard) {
    // Without this row sys_sync would stay at "0 kayıt", and the wait below, which goes on until a
    // table shows something else, would time out.
    execAll(*db,
            {"INSERT INTO sys_sync (vexa_id, firmaid, record_id, record_change_datetime, modul, tip, tur) "
             "VALUES (501, '1', '2', '2026-12-15 09:30:00', 'stok', 'kart', 'guncelle')"});
    open();
    touch("tableSearchKeyboardButton");
    // The three keys spell "sys", which fits all four tables, so the loop below still has every
    // entry on the page.
    touchKey("s");
    touchKey("y");
    touchKey("s");
    for (const QString& table : kAllTables) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return child<TableListEntry>("tableEntry_" + table)->countText() != "0 kayıt"; }));
    }
    clock->advance(std::chrono::milliseconds(200)); // the keys' pressed look has gone
    ASSERT_TRUE(renderWidgetToPng(*window, screenshotDir() + "/database_viewer_keyboard.png"));
}

// The page opened over the kiosk screen is an operator's page: what the hardware scanner types goes into its
// focused search field, and the kiosk looks nothing up meanwhile.
class DatabaseViewerOverKioskTest : public ScannerViewFixture {};

TEST_F(DatabaseViewerOverKioskTest, AScanTypedWhileThePageIsShownOnlyTypesIntoItsSearch) {
    ScannerView& kiosk = open();
    QPointer<DatabaseViewerView> page = DatabaseViewerView::show(&kiosk, *db);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isLoading(); }));
    // Both sizes are taken after the page has loaded, so only what the scan adds can change them.
    const size_t from = seen.size();
    const size_t searchesBefore = searches().size();
    scan("222");
    // The expected result is that nothing happens, which leaves no condition to wait for; the 50
    // milliseconds give an unwanted lookup time to show up.
    QTest::qWait(50);
    EXPECT_EQ(searches().size(), searchesBefore);
    EXPECT_EQ(seen.size(), from);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page->isOpen());
    // Shows that the scan did arrive, so the unchanged counts above do not come from keys that got
    // lost.
    EXPECT_EQ(page->searchField()->text(), "222");
}

} // namespace
} // namespace tavrin::test
