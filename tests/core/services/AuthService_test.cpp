/*
 * Drives AuthService against a back office on loopback and checks both ends of each call: what was
 * sent, read from the server's request log, and what was kept, read from the cache. Calls go from
 * AuthService through BaseService to the server, and the session lands in the cache that both
 * services are given. Some tests replace the real reply with a prepared one or use a port without
 * a listener to reach the failure paths.
 */
#include "AwaitTask.h"
#include "BackofficeFixture.h"
#include "BackofficeServer.h"
#include "BackofficeState.h"
#include "core/cache/CacheManager.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using nlohmann::ordered_json;

namespace tavrin {
namespace {

class AuthServiceTest : public test::BackofficeFixture {
protected:
    // The fixture's own SetUp has to run first: it starts the server, whose address serverConfig()
    // needs, and creates the cache that is dereferenced here.
    void SetUp() override {
        BackofficeFixture::SetUp();
        base = std::make_unique<BaseService>(serverConfig(), *cache);
        auth = std::make_unique<AuthService>(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
    }

    // Body of the newest logged call, so it must be read before the next call is made. At least
    // one request must have been logged, because back() on an empty log is undefined. Secrets
    // appear masked.
    ordered_json lastRequestBody() { return ordered_json::parse(server.state().requestLog.back())["body"]; }

    // Declared before `auth` because members are destroyed in reverse order: `auth` goes first,
    // then the BaseService it was built on, then the fixture's cache.
    std::unique_ptr<BaseService> base;
    std::unique_ptr<AuthService> auth;
};

TEST_F(AuthServiceTest, SuccessfulLoginStoresSessionThenPreLoginListsCompanies) {
    const auto login = test::awaitTask(auth->login("demo", "demo1234"));
    ASSERT_TRUE(login.isSuccess()) << login.error->toStdString();
    ASSERT_TRUE(login.data);
    EXPECT_EQ(cache->getToken(), login.data->token());
    EXPECT_EQ(cache->getSavedUsername(), QStringLiteral("demo"));
    EXPECT_EQ(cache->getSavedPassword(), QStringLiteral("demo1234"));
    EXPECT_EQ(cache->getUserId(), login.data->id());
    // Taken before preLogin, which would put its own entry at the end of the log.
    const ordered_json sent = lastRequestBody();
    EXPECT_EQ(sent["device_id"], "dev-1");
    EXPECT_EQ(sent["device_name"], "Kasa 1");
    EXPECT_FALSE(sent.contains("token")) << "sign-in calls carry no body token";

    const auto pre = test::awaitTask(auth->preLogin("demo", "demo1234"));
    ASSERT_TRUE(pre.isSuccess());
    ASSERT_TRUE(pre.data && pre.data->firmalar());
    EXPECT_EQ(pre.data->firmalar()->size(), 1u);
}

// Each row fails in its own way but must end alike: a text for the user and nothing stored. The
// rows share one cache, so a token stored by mistake in one row also fails the rows after it.
TEST_F(AuthServiceTest, FailedLoginsShowTheRightTextAndStoreNothing) {
    struct Case {
        const char* name;
        int status; // 0: use the real server with a wrong password
        QByteArray body;
        QString error;
    } cases[] = {
        {"wrong password: server message before reason phrase", 0, {}, "Kullanıcı adı veya şifre hatalı."},
        {"token null with a message", 200, R"({"token":null,"message":"Hesap kilitli"})", "Hesap kilitli"},
        {"numeric id makes the reply unreadable", 200, R"({"token":"t","id":5})", "Giriş başarısız"},
        {"numeric message of an unreadable reply", 200, R"({"token":"t","id":5,"message":7})", "7"},
        {"empty 200", 200, "", "Giriş başarısız"},
    };
    for (const auto& c : cases) {
        if (c.status != 0) {
            // The prepared answer serves a single call, and the one login below uses it up, so it
            // does not reach the next row.
            answerWith(QStringLiteral("op-Users/login"), c.status, c.body);
        }
        ::testing::internal::CaptureStderr();
        const auto r = test::awaitTask(auth->login("demo", c.status == 0 ? "yanlış" : "demo1234"));
        ::testing::internal::GetCapturedStderr();
        // Success alone does not mean signed in: a 200 reply may carry a null token. The check
        // therefore forbids only the combination of success, data and a token.
        EXPECT_FALSE(r.isSuccess() && r.data && r.data->token()) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_FALSE(cache->getToken()) << c.name;
        EXPECT_FALSE(cache->getSavedPassword()) << c.name;
    }
}

TEST_F(AuthServiceTest, LoginWithoutNetworkGivesTransportText) {
    // Port 0 lets the system pick a free port. Closing the listener again leaves an address where
    // nothing is expected to answer.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    BaseService offline(configFor(url), *cache);
    AuthService service(offline, *cache);
    ::testing::internal::CaptureStderr();
    const auto r = test::awaitTask(service.login("demo", "demo1234"));
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.error);
    EXPECT_FALSE(r.error->isEmpty());
    // The general sign-in text must not hide the cause when no reply arrived at all.
    EXPECT_NE(*r.error, QStringLiteral("Giriş başarısız"));
    EXPECT_FALSE(r.statusCode);
    EXPECT_FALSE(cache->getToken());
}

TEST_F(AuthServiceTest, DeviceInfoFailureSendsTheFixedPair) {
    // The provider throws instead of returning. The call must still go out, with a fixed pair in
    // place of the device data; only the body sent is checked, not the reply.
    AuthService service(*base, *cache, []() -> DeviceInfo { throw std::runtime_error("yok"); });
    test::awaitTask(service.preLogin("demo", "demo1234"));
    const ordered_json sent = lastRequestBody();
    EXPECT_EQ(sent["device_id"], "unknown_device");
    EXPECT_EQ(sent["device_name"], "Barcode Terminal");
}

// Without a chosen company "firmaid" is sent as null. After company 1 is saved it is sent as the
// text "1", although the cache was given a number.
TEST_F(AuthServiceTest, ResetSendsSessionWithCompanyAsTextOrNull) {
    ASSERT_TRUE(test::awaitTask(auth->login("demo", "demo1234")).isSuccess());
    auto reset = test::awaitTask(auth->resetUser());
    EXPECT_TRUE(reset.isSuccess()) << (reset.error ? reset.error->toStdString() : "");
    EXPECT_TRUE(lastRequestBody()["firmaid"].is_null());
    // The log masks secrets, so "***" shows that a token was present without showing which one.
    EXPECT_EQ(lastRequestBody()["token"], "***") << "the stored token was written into the body";

    ASSERT_TRUE(test::awaitTask(auth->login("demo", "demo1234")).isSuccess());
    test::awaitTask(cache->saveFirmaAndSube(1, "Firma", std::nullopt, std::nullopt));
    test::awaitTask(auth->resetUser());
    EXPECT_EQ(lastRequestBody()["firmaid"], "1");
}

// Logging out ends the session (token and user id) but keeps the name and password.
TEST_F(AuthServiceTest, LogoutKeepsRememberedCredentials) {
    ASSERT_TRUE(test::awaitTask(auth->login("demo", "demo1234")).isSuccess());
    test::awaitTask(auth->logout());
    EXPECT_FALSE(cache->getToken());
    EXPECT_FALSE(cache->getUserId());
    EXPECT_EQ(cache->getSavedUsername(), QStringLiteral("demo"));
    EXPECT_EQ(cache->getSavedPassword(), QStringLiteral("demo1234"));
}

} // namespace
} // namespace tavrin
