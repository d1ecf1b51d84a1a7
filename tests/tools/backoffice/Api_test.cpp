/*
 * Checks the HTTP surface of the back office by sending requests to the server that the fixture
 * starts and comparing status codes and JSON fields. Most tests sign in with login(), build a
 * request body with listBody() and send both through call(). The token test assembles its requests
 * by hand, because call() puts the same token in the header and the body. Expected counts and ids
 * rest on the fixture's generated catalogue, whose company 1 holds products 1 to 400.
 */
#include "BackofficeFixture.h"

namespace tavrin::test {
namespace {

using Json = nlohmann::ordered_json;

class BackofficeApi : public BackofficeFixture {};

TEST_F(BackofficeApi, LoginAnswersTokenAndTextIdOrRefusesWith401Message) {
    const HttpResult ok = call("op-Users/login", {{"username", "demo"}, {"password", "demo1234"}});
    ASSERT_EQ(ok.status, 200);
    const Json reply = ok.json();
    EXPECT_TRUE(reply["token"].is_string());
    EXPECT_FALSE(reply["token"].get<std::string>().empty());
    EXPECT_EQ(reply["id"], "1"); // text, not a number
    EXPECT_EQ(reply["fullname"], "Demo Kullanıcı");
    EXPECT_TRUE(reply["message"].is_string());

    // A wrong password and an unknown user must get the same status and message, so the answer
    // does not tell which of the two was at fault.
    for (const auto& [user, password] : {std::pair{"demo", "wrong"}, std::pair{"nobody", "demo1234"}}) {
        const HttpResult refused = call("op-Users/login", {{"username", user}, {"password", password}});
        EXPECT_EQ(refused.status, 401) << user;
        EXPECT_EQ(refused.json()["message"], "Kullanıcı adı veya şifre hatalı.");
        EXPECT_TRUE(refused.json()["token"].is_null());
    }
    // A missing password is a malformed request (400), not a failed sign-in (401).
    EXPECT_EQ(call("op-Users/login", {{"username", "demo"}}).status, 400);
}

TEST_F(BackofficeApi, PreLoginListsCompaniesWithTheirBranches) {
    const HttpResult result = call("op-Users/prelogin", {{"username", "multi"}, {"password", "multi1234"}});
    ASSERT_EQ(result.status, 200);
    const Json firmalar = result.json()["firmalar"];
    // The size checks are ASSERTs because the lines below index into the arrays, and going on with
    // a shorter list would read elements that do not exist.
    ASSERT_EQ(firmalar.size(), 2u);
    EXPECT_EQ(firmalar[0]["id"], 2);
    ASSERT_EQ(firmalar[0]["sube"].size(), 2u);
    EXPECT_EQ(firmalar[0]["sube"][1]["sube"], "Keçiören Şubesi");
    EXPECT_TRUE(firmalar[0]["sube"][1]["id"].is_number_integer());
    EXPECT_TRUE(firmalar[1]["sube"].empty());
    EXPECT_EQ(result.json()["user_id"], "2");

    const Json demo = call("op-Users/prelogin", {{"username", "demo"}, {"password", "demo1234"}}).json();
    ASSERT_EQ(demo["firmalar"].size(), 1u);
    EXPECT_EQ(demo["firmalar"][0]["sube"].size(), 1u);
    EXPECT_EQ(call("op-Users/prelogin", {{"username", "multi"}, {"password", "x"}}).status, 401);
}

TEST_F(BackofficeApi, EveryOtherCallNeedsTheSameTokenInHeaderAndBody) {
    const QString token = login();
    const QUrl url(m_server->apiUrl().toString() + "op-Sync/listSynchronization");
    struct Case {
        const char* name;
        QByteArray header; // empty: no Authorization header
        Json bodyToken;
        int status;
    };
    const QByteArray bearer = "Bearer " + token.toUtf8();
    // The first row is the one accepted combination. Each other row spoils the header, the body
    // token or both, and the name is printed so that a failure can be traced to its row.
    const Case cases[] = {
        {"both agree", bearer, token.toStdString(), 200},
        {"no header", "", token.toStdString(), 401},
        {"no body token", bearer, nullptr, 401},
        {"body token differs", bearer, "0123", 401},
        {"unknown token in both", "Bearer 0123", "0123", 401},
        {"not a bearer header", "Basic " + token.toUtf8(), token.toStdString(), 401},
    };
    for (const Case& c : cases) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!c.header.isEmpty()) {
            request.setRawHeader("Authorization", c.header);
        }
        // A nullptr bodyToken is written as "token": null, so the "no body token" row sends the
        // key with a null value and does not leave it out.
        const QByteArray body = QByteArray::fromStdString(
            Json{{"token", c.bodyToken}, {"userid", "1"}, {"page", 0}, {"limit", 10000}}.dump());
        const HttpResult result = send(request, &body);
        EXPECT_EQ(result.status, c.status) << c.name;
        if (c.status == 401) {
            EXPECT_TRUE(result.json()["message"].is_string()) << c.name;
        }
    }
}

TEST_F(BackofficeApi, ResetUserEndsTheSession) {
    const QString token = login();
    const Json body{{"userid", "1"}, {"firmaid", "1"}};
    EXPECT_EQ(call("op-Users/resetUser", body, token).status, 200);
    // The same body and token are sent twice on purpose: the first call succeeds and ends the
    // session, so the second must be refused with 401.
    EXPECT_EQ(call("op-Users/resetUser", body, token).status, 401);
}

TEST_F(BackofficeApi, ProductPagesHold200AndEndWithAShortPage) {
    const QString token = login();
    // 400 products at 200 per page fill pages 0 and 1 exactly, so a client learns of the end from
    // an empty page 2. Page 1 must start at id 1 * 200 + 1 = 201 and end at 400.
    const int expected[] = {200, 200, 0};
    for (int page = 0; page < 3; ++page) {
        const HttpResult result = call("op-Product/listProduct", listBody("update", page), token);
        ASSERT_EQ(result.status, 200);
        const Json records = result.json()["records"];
        ASSERT_EQ(static_cast<int>(records.size()), expected[page]) << "page " << page;
        if (!records.empty()) {
            EXPECT_EQ(records.front()["id"], page * 200 + 1);
            EXPECT_EQ(records.back()["id"], page * 200 + 200);
            EXPECT_EQ(records.front().size(), 29u);
            EXPECT_TRUE(records.front()["sales_price"].is_string());
        }
    }
    // The page size follows "offset".
    EXPECT_EQ(call("op-Product/listProduct", listBody("update", 1, 150), token).json()["records"].size(),
              150u);
    // With 150 per page, pages 0 and 1 take 300 of the 400 products and page 2 holds the remaining
    // 100.
    EXPECT_EQ(call("op-Product/listProduct", listBody("update", 2, 150), token).json()["records"].size(),
              100u);
}

TEST_F(BackofficeApi, ListsRefuseForeignCompaniesAndBadRequests) {
    const QString token = login();
    // The demo user signed in here may read company 1, so asking for company 2 or 3 is forbidden
    // (403), while the malformed requests further down get 400.
    EXPECT_EQ(call("op-Product/listProduct", listBody("update", 0, 200, 2), token).status, 403);
    EXPECT_EQ(call("op-Parameter/listParameter", listBody("update", 0, 500, 3), token).status, 403);
    EXPECT_EQ(call("op-Product/listProduct", listBody("sideways", 0), token).status, 400);
    Json noCompany = listBody("update", 0);
    noCompany.erase("firmaid");
    EXPECT_EQ(call("op-Product/listProduct", noCompany, token).status, 400);
    Json textPage = listBody("update", 0);
    // The page number has to be a JSON number, and the text "1" is refused rather than converted.
    textPage["page"] = "1";
    EXPECT_EQ(call("op-Product/listProduct", textPage, token).status, 400);
    EXPECT_EQ(call("op-Product/nothing", listBody("update", 0), token).status, 404);
    // Sign-in accepts POST, so a GET on the same path is answered with 405 and not 404.
    EXPECT_EQ(get("/v2.8.1/api/op-Users/login").status, 405);
}

TEST_F(BackofficeApi, ParametersMergeTheBranchRowOverTheCompanyRow) {
    const QString token = login("multi", "multi1234");
    Json body = listBody("update", 0, 500, 2);
    const Json companyWide = call("op-Parameter/listParameter", body, token).json()["records"];
    // listBody() left subeid null, which asks for the company's own rows. Setting it to 3 repeats
    // the request for that branch.
    body["subeid"] = 3;
    const Json branch = call("op-Parameter/listParameter", body, token).json()["records"];
    ASSERT_EQ(companyWide.size(), 2u);
    // The count stays at 2: the branch's "6-6" row takes the place of the company's row and is not
    // added beside it, and the other row is still listed.
    ASSERT_EQ(branch.size(), 2u);
    EXPECT_EQ(companyWide[0]["kod"], "6-6");
    EXPECT_TRUE(companyWide[0]["subeid"].is_null());
    EXPECT_EQ(branch[0]["kod"], "6-6");
    EXPECT_EQ(branch[0]["subeid"], 3);
    for (const char* key : {"id", "kod", "deger", "aciklama"}) {
        EXPECT_TRUE(branch[1].contains(key)) << key;
    }
}

TEST_F(BackofficeApi, StorageServesPicturesAndNothingOutsideItsFolder) {
    const HttpResult picture = get("/storage/items/su.png");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_TRUE(picture.body.startsWith("\x89PNG"));
    EXPECT_EQ(get("/storage/items/yok.png").status, 404);
    // %2e is an encoded dot and %2f an encoded slash, so this path and the next both lead to the
    // catalog.json that lies beside the sample storage folder. A 404 therefore shows a refusal and
    // not an absent file.
    EXPECT_EQ(get("/storage/%2e%2e/catalog.json").status, 404);
    EXPECT_EQ(get("/storage/items/..%2f..%2fcatalog.json").status, 404);
}

} // namespace
} // namespace tavrin::test
