#pragma once

#include "AwaitTask.h"
#include "core/database/DatabaseManager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

// A database manager on a fresh file per test; work runs synchronously from the test's point of view.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<DatabaseManager>(dbPath());
    }

    QString dbPath() const { return m_dir.path() + "/tavrin.db"; }
    DatabaseManager& db() { return *m_db; }

    template <typename F> auto onDb(F work) { return awaitTask(m_db->run(std::move(work))); }
    template <typename F> auto inTransaction(F work) { return awaitTask(m_db->transaction(std::move(work))); }

    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseManager> m_db;
};

} // namespace tavrin::test
