#pragma once

#include "../BackofficeFixture.h"
#include "SyncServices.h"
#include "core/models/SyncResult.h"

#include <memory>
#include <utility>
#include <vector>

namespace tavrin::test {

// A signed-in terminal (user "demo", company 1, branch 1) with its own preferences, database and clock, and
// the development back office on loopback.
class SyncFixture : public BackofficeFixture, protected SyncServices {
protected:
    void SetUp() override;
    // Exactly 400 products for company 1: two full pages, then an empty one.
    QString catalogPath() override;

    qint64 scalar(const QString& sql);
    std::vector<Row> rows(const QString& sql);
    SyncResult runSync(bool force = false);
    // The first full download, so later runs are incremental.
    void downloadEverything();
    // A forced full download whose product pages the back office answers slowly, returned once its first
    // page is stored, while the second one is on its way.
    QCoro::Task<SyncResult> startSlowFullDownload();

    std::vector<std::pair<QString, double>> progress;
};

} // namespace tavrin::test
