#pragma once

#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "app/features/database_viewer/view/TableDataView.h"
#include "app/theme/FontLoader.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

// A window over a database file of its own, and the table browser opened in it the way the viewer opens it.
class TableDataViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<DatabaseManager>(dir.path() + "/tavrin.db");
        window.resize(1280, 800);
        window.show();
    }
    void TearDown() override {
        if (view) {
            view->close();
        }
        QApplication::processEvents();
    }

    void exec(const QString& sql) {
        awaitTask(db->run([sql](Executor& e) {
            e.execute(sql);
            return 0;
        }));
    }
    // A table "name" of integers 1..count in column n, with a text beside each.
    void fillNumbers(const QString& quotedName, int count) {
        exec("CREATE TABLE " + quotedName + " (n INTEGER, label TEXT)");
        exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                            "INSERT INTO %2 SELECT n, 'satır ' || n FROM c")
                 .arg(count)
                 .arg(quotedName));
    }

    TableDataView* open(const QString& table) {
        view = TableDataView::show(&window, *db, table);
        settle();
        return view;
    }
    // Every database job started so far has ended and its result reached the page (jobs end in order).
    void settle() {
        awaitTask(db->run([](Executor&) { return 0; }));
        QApplication::processEvents();
    }

    ScopedManualScheduler clock;
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> db;
    QWidget window;
    QPointer<TableDataView> view;
};

} // namespace tavrin::test
