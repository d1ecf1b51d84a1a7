#pragma once

#include "BackofficeServer.h"
#include "BackofficeState.h"
#include "ManualScheduler.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/models/SyncResult.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace tavrin::test {

// A signed-in terminal (user "demo", company 1, branch 1) with its own preferences, database and clock, and
// the development back office on loopback.
class SyncFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Answers the next `count` calls to `path` with `status` and `body` instead of the real answer.
    void answerWith(const QString& path, int status, QByteArray body, int count = 1);
    // The bodies the terminal sent to `path`, in order.
    std::vector<nlohmann::ordered_json> sentTo(const QString& path);
    qint64 scalar(const QString& sql);
    std::vector<Row> rows(const QString& sql);
    SyncResult runSync(bool force = false);
    // The first full download, so later runs are incremental.
    void downloadEverything();

    QTemporaryDir home;
    BackofficeServer server;
    ManualScheduler scheduler;
    std::unique_ptr<CacheManager> cache;
    std::unique_ptr<BaseService> base;
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<SyncService> sync;
    std::vector<std::pair<QString, double>> progress;
};

} // namespace tavrin::test
