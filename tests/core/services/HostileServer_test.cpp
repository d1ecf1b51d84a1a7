#include "AwaitTask.h"
#include "BackofficeFixture.h"
#include "RawHttpPeer.h"
#include "core/cache/CacheManager.h"
#include "core/services/BaseService.h"
#include "core/services/ReplyBody.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using nlohmann::ordered_json;

namespace tavrin {
namespace {

QByteArray reply(const QByteArray& statusLine, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

class HostileServerTest : public test::BackofficeFixture {
protected:
    BaseService serviceAt(const QString& apiUrl) { return BaseService(configFor(apiUrl), *cache); }
    RawResponse quietPost(BaseService& service, bool addToken = true) {
        ::testing::internal::CaptureStderr();
        RawResponse r =
            test::awaitTask(service.post("op-Sync/listSynchronization", ordered_json::object(), addToken));
        m_log = ::testing::internal::GetCapturedStderr();
        return r;
    }
    std::string m_log;
};

TEST_F(HostileServerTest, DeeplyNestedBodiesBecomeErrorsWithoutBuildingValues) {
    const QByteArray deep = QByteArray(60'000, '[') + QByteArray(60'000, ']');
    const QByteArray atLimit = QByteArray(ReplyBody::kMaxDepth, '[') + QByteArray(ReplyBody::kMaxDepth, ']');
    const QByteArray bracketsInText = "{\"a\":\"" + QByteArray(60'000, '[') + "\"}";
    struct Case {
        const char* name;
        QByteArray answer;
        bool success;
        std::optional<int> status;
    } cases[] = {
        {"200, 60,000 levels", reply("200 OK", deep), false, 200},
        {"500, 60,000 levels", reply("500 Internal Server Error", deep), false, 500},
        {"200, exactly the limit", reply("200 OK", atLimit), true, 200},
        {"200, brackets inside a string", reply("200 OK", bracketsInText), true, 200},
    };
    test::RawHttpPeer peer;
    BaseService service = serviceAt(peer.baseUrl());
    for (const Case& c : cases) {
        peer.answer = c.answer;
        const RawResponse r = quietPost(service);
        EXPECT_EQ(r.isSuccess(), c.success) << c.name;
        EXPECT_EQ(r.statusCode, c.status) << c.name;
        EXPECT_EQ(r.data.has_value(), c.success) << c.name;
    }
}

TEST_F(HostileServerTest, RedirectsAreFollowedOnlyWithoutSecretsAndOnlyWhereTheTransportRuleAllows) {
    test::RawHttpPeer target;
    test::RawHttpPeer origin;
    struct Case {
        const char* name;
        std::optional<QString> storedToken;
        bool addToken;
        QString location;
        bool followed;
    } cases[] = {
        {"token call to another loopback peer", QString("t-1"), true, target.baseUrl() + "/x", false},
        {"sign-in call to another loopback peer", std::nullopt, false, target.baseUrl() + "/x", false},
        {"token call to a network host", QString("t-1"), true, "http://192.0.2.10/x", false},
        {"anonymous call to a network host", std::nullopt, true, "http://192.0.2.10/x", false},
        {"anonymous call to another loopback peer", std::nullopt, true, target.baseUrl() + "/x", true},
    };
    BaseService service = serviceAt(origin.baseUrl());
    for (const Case& c : cases) {
        if (c.storedToken) {
            test::awaitTask(cache->saveToken(*c.storedToken));
        } else {
            test::awaitTask(cache->clearSession());
        }
        origin.answer = reply("307 Temporary Redirect", "", "Location: " + c.location.toUtf8() + "\r\n");
        target.requestCount = 0;
        const RawResponse r = quietPost(service, c.addToken);
        EXPECT_EQ(target.requestCount, c.followed ? 1 : 0) << c.name;
        EXPECT_EQ(r.isSuccess(), c.followed) << c.name;
        if (!c.followed) {
            ASSERT_TRUE(r.error) << c.name;
            EXPECT_NE(*r.error, "Temporary Redirect") << c.name;
            EXPECT_FALSE(r.statusCode) << c.name;
        }
    }
}

TEST_F(HostileServerTest, OversizedRepliesEndTheCallAndFailedBodiesAreLoggedShort) {
    test::RawHttpPeer peer;
    BaseService service = serviceAt(peer.baseUrl());

    // Announced too large: ended at the headers.
    peer.answer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(ReplyBody::kMaxBytes + 1) +
                  "\r\n\r\n{\"a\":1";
    RawResponse r = quietPost(service);
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.error->startsWith("Sunucu yanıtı çok büyük")) << r.error->toStdString();
    EXPECT_FALSE(r.statusCode);

    // Streamed without a length: ended once the limit is passed.
    peer.answer =
        "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n[" + QByteArray(ReplyBody::kMaxBytes + 1024, ' ');
    r = quietPost(service);
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.error->startsWith("Sunucu yanıtı çok büyük")) << r.error->toStdString();

    peer.answer = reply("404 Not Found", "{\"message\":\"" + QByteArray(1'000'000, 'x') + "\"}");
    r = quietPost(service);
    EXPECT_EQ(r.statusCode, 404);
    EXPECT_EQ(r.error, QStringLiteral("Not Found"));
    EXPECT_LT(m_log.size(), size_t(ReplyBody::kLoggedBytes + 200)) << "the whole body was logged";
    EXPECT_NE(m_log.find("(1000014 bayt)"), std::string::npos) << m_log.substr(0, 200);
}

TEST_F(HostileServerTest, AReplyThatNeverCompletesReportsTheTimeoutNotItsReasonPhrase) {
    test::RawHttpPeer peer;
    peer.keepOpen = true;
    peer.answer = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":";
    BaseService service = serviceAt(peer.baseUrl());
    service.setTimeoutsForTesting(5000ms, 300ms);
    const RawResponse r = quietPost(service);
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.error->startsWith("Yanıt zaman aşımı")) << r.error->toStdString();
    EXPECT_FALSE(r.statusCode);
    EXPECT_FALSE(r.data);
}

} // namespace
} // namespace tavrin
