// Renders the table browser to PNG for looking at it (docs/screenshots holds the reviewed ones).

#include "TableDataViewFixture.h"
#include "WidgetPng.h"
#include "app/features/database_viewer/view/TableGrid.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/models/ProductRecordsModel.h"
#include "core/services/ProductRowMapper.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <nlohmann/json.hpp>

namespace tavrin::test {
namespace {

// The development back office's sample catalogue, stored the way a synchronization stores it.
void storeSampleCatalogue(DatabaseManager& db) {
    // The path starts from the source directory macro, so the sample is found whatever directory
    // the test runs in.
    QFile file(QStringLiteral(TAVRIN_SOURCE_DIR "/tools/backoffice/sample/catalog.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto catalogue = nlohmann::ordered_json::parse(file.readAll().toStdString());
    std::vector<ProductRecordsModel> products;
    for (const auto& product : catalogue.at("products")) {
        products.push_back(ProductRecordsModel::fromJson(product));
    }
    // A fixed time keeps the stored rows, and so the pictures, the same from run to run.
    const QDateTime writtenAt(QDate(2026, 12, 15), QTime(9, 30));
    // One transaction saves the whole list, and waiting for it here means the rows are in place
    // before the page opens and counts them.
    awaitTask(db.transaction([products, writtenAt](Executor& e) {
        for (const ProductRecordsModel& product : products) {
            SysItemsTable::saveItem(e, ProductRowMapper::productRow(product, 1, writtenAt));
        }
        return 0;
    }));
}

TEST_F(TableDataViewFixture, Screenshots) {
    storeSampleCatalogue(*db);
    open(QStringLiteral("sys_items"));
    EXPECT_TRUE(renderWidgetToPng(window, screenshotDir() + "/table_browser_sys_items.png"));

    TableGrid* grid = view->grid();
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 2)).center());
    EXPECT_TRUE(renderWidgetToPng(window, screenshotDir() + "/table_browser_detail.png"));
    // The detail has to go first, or it would still cover the page in the keyboard picture.
    QTest::mouseClick(window.findChild<QAbstractButton*>("rowDetailClose"), Qt::LeftButton);

    view->setKeyboardShown(true);
    view->searchEditor()->setText(QStringLiteral("süt"));
    settle();
    EXPECT_TRUE(renderWidgetToPng(window, screenshotDir() + "/table_browser_keyboard.png"));

    view->setKeyboardShown(false);
    view->searchEditor()->clear();
    settle();
    // Paging waits for the cleared search to load, because nextPage() does nothing on a last page
    // and the old search may have had only one.
    view->nextPage();
    settle();
    QTest::mouseClick(window.findChild<QAbstractButton*>("tablePagerLabel"), Qt::LeftButton);
    EXPECT_TRUE(renderWidgetToPng(window, screenshotDir() + "/table_browser_page_jump.png"));
}

} // namespace
} // namespace tavrin::test
