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
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tavrin::test {

class BackofficeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        server.loadCatalog(catalogPath(), QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR "/storage"));
        ASSERT_NE(server.listenOnLoopback(0), 0);
        cache = std::make_unique<CacheManager>(home.filePath(QStringLiteral("prefs")));
        awaitTask(cache->init());
    }

    // The catalogue the back office serves; fixtures that need another one write it into `home`.
    virtual QString catalogPath() { return BackofficeServer::defaultCatalogPath(); }

    DeploymentConfig configFor(const QString& apiUrl, const QString& caFile = {}) const {
        return DeploymentConfig{apiUrl, apiUrl, QStringLiteral("0"), caFile};
    }
    DeploymentConfig serverConfig() const { return configFor(server.baseUrl().toString()); }

    void addFault(FaultRule rule) { server.state().faults.add(std::move(rule)); }

    // Answers the next `count` calls to `path` with `status` and `body` instead of the real answer; a reason
    // phrase given replaces the standard one (an empty one included).
    static FaultRule statusFault(const QString& path, int status, QByteArray body, int count = 1,
                                 std::optional<QByteArray> reason = std::nullopt) {
        FaultRule rule;
        rule.path = path;
        rule.remaining = count;
        rule.action = FaultAction::Status;
        rule.status = status;
        rule.customReason = reason.has_value();
        rule.reason = reason.value_or(QByteArray());
        rule.body = std::move(body);
        return rule;
    }
    void answerWith(const QString& path, int status, QByteArray body, int count = 1) {
        addFault(statusFault(path, status, std::move(body), count));
    }

    // The bodies the terminal sent to `path` (secrets masked by the back office), in order.
    std::vector<nlohmann::ordered_json> sentTo(const QString& path) {
        std::vector<nlohmann::ordered_json> bodies;
        for (const std::string& line : server.state().requestLog) {
            const auto entry = nlohmann::ordered_json::parse(line);
            if (entry["path"] == path.toStdString()) {
                bodies.push_back(entry["body"]);
            }
        }
        return bodies;
    }

    QTemporaryDir home;
    BackofficeServer server;
    std::unique_ptr<CacheManager> cache;
};

} // namespace tavrin::test
