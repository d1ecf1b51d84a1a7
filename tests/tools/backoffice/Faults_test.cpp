/*
 * Checks that failures ordered through the admin interface hit the chosen API calls, and that
 * service returns to normal afterwards. A test registers a fault with fault(), makes the call that
 * should suffer from it and then usually repeats the call to see it succeed. Faults stay
 * registered until matching calls have used them up, so one that is left over would disturb later
 * steps of the same test. Several tests therefore read the number of pending faults from the admin
 * state.
 */
#include "BackofficeFixture.h"

namespace tavrin::test {
namespace {

using Json = nlohmann::ordered_json;

class BackofficeFaults : public BackofficeFixture {
protected:
    void SetUp() override {
        BackofficeFixture::SetUp();
        m_token = login();
    }

    // A failing ASSERT leaves this helper but not the test that called it, so the spec is printed
    // to show which fault was refused.
    void fault(const Json& spec) { ASSERT_EQ(admin("fault", spec).status, 200) << spec.dump(); }
    HttpResult listProducts() { return call("op-Product/listProduct", listBody("update", 0), m_token); }

    QString m_token;
};

TEST_F(BackofficeFaults, StatusFaultsSetTheStatusLineAndBody) {
    struct Case {
        Json spec;
        int status;
        QByteArray reason;
        QByteArray body;
    };
    // The first row sends an empty reason and expects it back empty. The second leaves the reason
    // out and expects the standard phrase for 503.
    const Case cases[] = {
        {{{"status", 500}, {"reason", ""}}, 500, "", ""},
        {{{"status", 503}}, 503, "Service Unavailable", ""},
        {{{"status", 404}, {"reason", "Kayit Yok"}, {"body", R"({"message":"Ürün yok"})"}},
         404,
         "Kayit Yok",
         R"({"message":"Ürün yok"})"},
    };
    for (const Case& c : cases) {
        Json spec = c.spec;
        // Ties the fault to the product list, the one call made by listProducts().
        spec["path"] = "op-Product/listProduct";
        fault(spec);
        const HttpResult result = listProducts();
        EXPECT_EQ(result.status, c.status) << spec.dump();
        EXPECT_TRUE(result.hasReason) << spec.dump();
        EXPECT_EQ(result.reason, c.reason) << spec.dump();
        EXPECT_EQ(result.body, c.body) << spec.dump();
        EXPECT_NE(result.error, QNetworkReply::NoError);
    }
    // No row gave a count, so each fault served a single call and none is left for this one.
    EXPECT_EQ(listProducts().status, 200);
}

TEST_F(BackofficeFaults, CountAndPathChooseWhichCallsFail) {
    fault({{"path", "op-Product/listProduct"}, {"status", 502}, {"count", 2}});
    // This call has a different path, so it succeeds and uses up neither of the two failures.
    EXPECT_EQ(call("op-Sync/listSynchronization", {{"page", 0}, {"limit", 10000}}, m_token).status, 200);
    EXPECT_EQ(listProducts().status, 502);
    EXPECT_EQ(listProducts().status, 502);
    EXPECT_EQ(listProducts().status, 200);

    fault({{"status", 500}}); // no path: the next call, whatever it is
    EXPECT_EQ(get("/storage/items/su.png").status, 500);
    EXPECT_EQ(get("/storage/items/su.png").status, 200);
    EXPECT_EQ(admin("state").json()["faults"], 0);
}

TEST_F(BackofficeFaults, BrokenAnswersAndConnections) {
    fault({{"path", "op-Product/listProduct"}, {"action", "malformed"}});
    const HttpResult malformed = listProducts();
    EXPECT_EQ(malformed.status, 200);
    // The status is still 200, so a client notices this fault only when it parses the body.
    EXPECT_TRUE(malformed.json().is_discarded());

    fault({{"path", "op-Product/listProduct"}, {"action", "truncated"}});
    const HttpResult truncated = listProducts();
    // Qt reports the cut either as an error or as a finished reply with a short body, depending on timing.
    EXPECT_TRUE(truncated.json().is_discarded());
    // The second listProducts() call gets the complete answer, as the fault is spent. The + 1
    // allows exactly half: of 1001 bytes the limit is 1001 / 2 + 1 = 501, so a cut body of 500
    // bytes passes.
    EXPECT_LT(truncated.body.size(), listProducts().body.size() / 2 + 1);

    // Qt's client resends a request once when its connection drops before any answer: two drops make one
    // failed call, on a fresh connection (after the cut answer above) as on a reused one.
    for (int round = 0; round < 2; ++round) {
        fault({{"path", "op-Product/listProduct"}, {"action", "close"}, {"count", 2}});
        const HttpResult closed = listProducts();
        EXPECT_EQ(closed.status, 0);
        EXPECT_EQ(closed.error, QNetworkReply::RemoteHostClosedError);
        // Zero pending faults shows that both drops were used by the one call, the first attempt
        // and its resend.
        EXPECT_EQ(admin("state").json()["faults"], 0);
        EXPECT_EQ(listProducts().status, 200);
    }

    // A delay longer than the client waits ends in the client's time-out.
    fault({{"path", "op-Product/listProduct"}, {"delay_ms", 3000}});
    // Built by hand because call() offers no way to set a time-out. send() keeps the 300 ms given
    // here, whereas its default of 10 seconds would outlast the 3-second delay and the call would
    // succeed.
    QNetworkRequest request(QUrl(m_server->apiUrl().toString() + "op-Product/listProduct"));
    request.setTransferTimeout(300);
    Json body = listBody("update", 0);
    body["token"] = m_token.toStdString();
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray bytes = QByteArray::fromStdString(body.dump());
    const HttpResult late = send(request, &bytes);
    EXPECT_EQ(late.status, 0);
    EXPECT_EQ(late.error, QNetworkReply::OperationCanceledError);
    // The delayed call used up the fault although the client had given up on it.
    EXPECT_EQ(listProducts().status, 200);
}

TEST_F(BackofficeFaults, ARefusedCallChangesNothing) {
    ASSERT_EQ(admin("products/delete", {{"ids", {3}}}).status, 200);
    fault({{"path", "op-Product/markAsDeleteProduct"}, {"status", 500}});
    const Json ack{{"userid", "1"}, {"deleted_ids", {3}}, {"other_ids", Json::array()}, {"firmaid", 1}};
    EXPECT_EQ(call("op-Product/markAsDeleteProduct", ack, m_token).status, 500);
    // The acknowledgement was answered with 500, so the deletion of product 3 must still be listed
    // for the terminal to confirm later.
    EXPECT_EQ(call("op-Product/listProduct", listBody("delete", 0), m_token).json()["records"].size(), 1u);
}

TEST_F(BackofficeFaults, BadFaultSpecsAreRefused) {
    // Each spec has one bad value: an unknown action, a status outside the HTTP range, a count of
    // zero, and a reason whose line break would end the status line early.
    for (const Json& spec : {Json{{"action", "explode"}}, Json{{"status", 42}}, Json{{"count", 0}},
                             Json{{"status", 500}, {"reason", "two\r\nlines"}}}) {
        EXPECT_EQ(admin("fault", spec).status, 400) << spec.dump();
    }
    // A refused spec must not be stored either, or it would strike a later call.
    EXPECT_EQ(admin("state").json()["faults"], 0);
}

} // namespace
} // namespace tavrin::test
