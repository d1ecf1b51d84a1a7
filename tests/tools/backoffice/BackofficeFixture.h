#pragma once

#include "BackofficeServer.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace tavrin::test {

// What a client saw of one HTTP exchange.
struct HttpResult {
    int status = 0; // 0 when no answer arrived
    QByteArray reason;
    bool hasReason = false;
    QByteArray contentType;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;

    nlohmann::ordered_json json() const;
};

// Runs the back office in-process over a generated catalogue (400 products in company 1) and talks to it
// with QNetworkAccessManager over loopback.
class BackofficeFixture : public ::testing::Test {
protected:
    static constexpr int productCount = 400;

    // The catalogue is written once for all tests: making its password records takes a while.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // POSTs to an API call; with a token, sends it as the bearer and as the body's "token".
    HttpResult call(const QString& path, nlohmann::ordered_json body, const QString& token = {});
    HttpResult admin(const QString& action,
                     const nlohmann::ordered_json& body = nlohmann::ordered_json::object());
    HttpResult get(const QString& path);
    HttpResult send(QNetworkRequest request, const QByteArray* postBody);
    // Signs in and returns the token (fails the test when sign-in fails).
    QString login(const QString& username = QStringLiteral("demo"),
                  const QString& password = QStringLiteral("demo1234"));
    // A product or parameter list request body.
    static nlohmann::ordered_json listBody(const char* type, int page, int offset = 200, int company = 1);

    static QTemporaryDir* s_dir;
    std::unique_ptr<BackofficeServer> m_server;
    QNetworkAccessManager m_network;
};

} // namespace tavrin::test
