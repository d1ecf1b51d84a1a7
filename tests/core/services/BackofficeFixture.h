#pragma once

// A development back office on loopback plus a preferences store in a throw-away folder, for service tests.

#include "AwaitTask.h"
#include "BackofficeServer.h"
#include "BackofficeState.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

class BackofficeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        server.loadCatalog(BackofficeServer::defaultCatalogPath());
        ASSERT_NE(server.listenOnLoopback(0), 0);
        cache = std::make_unique<CacheManager>(home.path());
        awaitTask(cache->init());
    }

    DeploymentConfig configFor(const QString& apiUrl, const QString& caFile = {}) const {
        return DeploymentConfig{apiUrl, apiUrl, QStringLiteral("0"), caFile};
    }
    DeploymentConfig serverConfig() const { return configFor(server.baseUrl().toString()); }

    void addFault(FaultRule rule) { server.state().faults.add(std::move(rule)); }

    QTemporaryDir home;
    BackofficeServer server;
    std::unique_ptr<CacheManager> cache;
};

} // namespace tavrin::test
