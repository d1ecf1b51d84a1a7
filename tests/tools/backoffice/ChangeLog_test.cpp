/*
 * Follows the change log from an admin edit to the acknowledgement that clears it. Tests alter
 * products and parameters through admin(), read the log with changes(), fetch the affected records
 * with products() and confirm them with acknowledge(). The order of these calls is part of what is
 * tested, because reading the log changes what the next product list returns and decides which
 * entries an acknowledgement may remove. All calls of a test share the token obtained in SetUp().
 */
#include "BackofficeFixture.h"

namespace tavrin::test {
namespace {

using Json = nlohmann::ordered_json;

class BackofficeChangeLog : public BackofficeFixture {
protected:
    void SetUp() override {
        // The base class must run first, since login() needs the server that it starts.
        BackofficeFixture::SetUp();
        m_token = login();
    }

    // This is more than a look at the log: it counts as the terminal's reading, so adding or
    // removing a call can change the results of later product lists and acknowledgements.
    Json changes() {
        const HttpResult result =
            call("op-Sync/listSynchronization", {{"userid", "1"}, {"page", 0}, {"limit", 10000}}, m_token);
        EXPECT_EQ(result.status, 200);
        return result.json()["records"];
    }

    Json products(const char* type, int page = 0) {
        return call("op-Product/listProduct", listBody(type, page), m_token).json()["records"];
    }

    void acknowledge(const char* path, const Json& deletedIds, const Json& otherIds) {
        const Json body{
            {"userid", "1"}, {"deleted_ids", deletedIds}, {"other_ids", otherIds}, {"firmaid", 1}};
        EXPECT_EQ(call(path, body, m_token).status, 200);
    }

    // Reduces each record to one line such as "Stok|Kart|update|5" and keeps the order, so
    // comparing with a vector checks content, count and sequence together.
    static std::vector<std::string> kinds(const Json& records) {
        std::vector<std::string> out;
        for (const Json& r : records) {
            out.push_back(r["modul"].get<std::string>() + "|" + r["tip"].get<std::string>() + "|" +
                          r["tur"].get<std::string>() + "|" + r["record_id"].get<std::string>());
        }
        return out;
    }

    QString m_token;
};

TEST_F(BackofficeChangeLog, AdminChangesAreListedAppliedAndGoneOnceAcknowledged) {
    EXPECT_TRUE(changes().empty());
    ASSERT_EQ(admin("products/upsert", {{"product", {{"id", 5}, {"sales_price", "99,75"}}}}).status, 200);
    const Json added =
        admin("products/upsert", {{"product", {{"name", "Yeni Çay Bardağı"}, {"barkod", "8690000000017"}}}})
            .json();
    // The product was sent without an id, so the server's reply is the one place to learn which id
    // it was given.
    const int newId = added["ids"][0];
    ASSERT_EQ(admin("products/delete", {{"ids", {7}}}).status, 200);
    const Json parameter =
        admin("parameters/upsert",
              {{"parameter", {{"firmaid", 1}, {"subeid", nullptr}, {"kod", "6-6"}, {"deger", "2"}}}})
            .json();
    // Parameters are acknowledged by the id of the change, not by the id of the record, so it is
    // kept for the end of the test.
    const int parameterChange = parameter["change_ids"][0];

    const Json listed = changes();
    const std::vector<std::string> expected{"Stok|Kart|update|5", "Stok|Kart|update|" + std::to_string(newId),
                                            "Stok|Kart|sil|7", "GenelTanimlamalar|Parametreler|update|1"};
    EXPECT_EQ(kinds(listed), expected);
    for (const auto& [key, value] : listed[0].items()) {
        EXPECT_TRUE(value.is_string()) << key; // every change-log field is text on the wire
    }
    EXPECT_EQ(listed[0]["firmaid"], "1");
    EXPECT_EQ(listed[3]["id"], std::to_string(parameterChange));

    // The lists show the changes: the product pages after a change list hold the products it named;
    // after a parameter request (a first download starts with one) the whole catalogue again.
    const Json changed = products("update");
    // The two upserts are listed here. The deleted product 7 shows up under the "delete" type
    // instead.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0]["id"], 5);
    EXPECT_EQ(changed[0]["sales_price"], "99,75");
    EXPECT_EQ(changed[1]["id"], newId);
    EXPECT_GT(products("update").size(), 2u) << "the short page ended the changed products";
    // Reads the log again, because the short page above ended the list of changed products and the
    // next request returned the catalogue from its start.
    changes();
    ASSERT_EQ(products("delete").size(), 1u);
    EXPECT_EQ(products("delete")[0]["id"], 7);
    EXPECT_EQ(
        call("op-Parameter/listParameter", listBody("update", 0, 500), m_token).json()["records"][0]["deger"],
        "2");
    const Json page0 = products("update");
    // The parameter request just made switched back to the whole catalogue. Ids start at 1, so
    // index 4 holds product 5. With 7 deleted, index 6 holds product 8.
    EXPECT_EQ(page0[4]["sales_price"], "99,75");
    EXPECT_EQ(page0[4]["name"].get<std::string>().empty(), false);
    EXPECT_EQ(page0[6]["id"], 8); // 7 is gone

    // Acknowledgements remove what they confirm, and only that.
    acknowledge("op-Product/markAsDeleteProduct", {7}, Json::array());
    EXPECT_TRUE(products("delete").empty());
    // Four entries were listed and the deletion of 7 is confirmed, which leaves the two product
    // updates and the parameter.
    EXPECT_EQ(changes().size(), 3u);
    // Updates are confirmed through other_ids, and the 0 in deleted_ids confirms no deletion here.
    acknowledge("op-Product/markAsDeleteProduct", {0}, {5, newId});
    EXPECT_EQ(kinds(changes()), std::vector<std::string>{"GenelTanimlamalar|Parametreler|update|1"});
    acknowledge("op-Parameter/markAsDeleteParameter", {parameterChange}, Json::array());
    EXPECT_TRUE(changes().empty());
}

TEST_F(BackofficeChangeLog, AChangeLoggedAfterTheTerminalReadTheListSurvivesTheAcknowledgement) {
    ASSERT_EQ(admin("products/upsert", {{"product", {{"id", 5}, {"sales_price", "10,00"}}}}).status, 200);
    ASSERT_EQ(kinds(changes()), std::vector<std::string>{"Stok|Kart|update|5"});
    // The price changes again while the terminal fetches and writes the product.
    ASSERT_EQ(admin("products/upsert", {{"product", {{"id", 5}, {"sales_price", "12,50"}}}}).status, 200);
    acknowledge("op-Product/markAsDeleteProduct", {0}, {5});
    // The first acknowledgement answers a reading made before the second price change, so the
    // entry has to stay. Calling changes() here is also a step of the scenario: it reads the newer
    // change, and so the same acknowledgement clears the log on the next line.
    EXPECT_EQ(kinds(changes()), std::vector<std::string>{"Stok|Kart|update|5"});
    acknowledge("op-Product/markAsDeleteProduct", {0}, {5});
    EXPECT_TRUE(changes().empty());
}

TEST_F(BackofficeChangeLog, WritingADeletedProductAgainWithdrawsItsDeletion) {
    // An unknown id does not spoil the request: 123456 is reported as missing while 9 is still
    // deleted.
    ASSERT_EQ(admin("products/delete", {{"ids", {9, 123456}}}).json()["missing"], Json::array({123456}));
    ASSERT_EQ(products("delete").size(), 1u);
    ASSERT_EQ(admin("products/upsert", {{"product", {{"id", 9}, {"name", "Geri Gelen Ürün"}}}}).status, 200);
    EXPECT_TRUE(products("delete").empty());
    // A single update entry is left. If the deletion stayed beside it, a terminal could remove the
    // product it has just been sent.
    EXPECT_EQ(kinds(changes()), std::vector<std::string>{"Stok|Kart|update|9"});
}

TEST_F(BackofficeChangeLog, OtherModulesStayListedAndResetRestoresTheCatalogue) {
    ASSERT_EQ(admin("changes/add", {{"modul", "Cari"}, {"tip", "Kart"}, {"tur", "update"}, {"record_id", ""}})
                  .status,
              200);
    ASSERT_EQ(admin("products/delete", {{"ids", {1}}}).status, 200);
    ASSERT_EQ(changes().size(), 2u);
    // Confirms the deletion of product 1 and must leave the "Cari" entry alone, as that belongs to
    // another module.
    acknowledge("op-Product/markAsDeleteProduct", {1}, Json::array());
    EXPECT_EQ(kinds(changes()), std::vector<std::string>{"Cari|Kart|update|"});

    ASSERT_EQ(admin("reset").status, 200);
    EXPECT_TRUE(changes().empty()); // the session survives a reset
    // Product 1 was deleted above, so finding it first again shows that the reset brought the
    // catalogue back.
    EXPECT_EQ(products("update")[0]["id"], 1);
}

TEST_F(BackofficeChangeLog, RequestLogKeepsBodiesWithoutSecrets) {
    // SetUp() has already signed in once, so this makes three requests with the next line. The
    // returned token is ignored: changes() goes on using the first one, which must survive a
    // second sign-in.
    login();
    changes();
    const Json requests = admin("requests", {{"clear", true}}).json()["requests"];
    ASSERT_GE(requests.size(), 3u);
    const std::string all = requests.dump();
    // The password was in both sign-in bodies and the token in the header and body of the list
    // call, so each would be found here if it were logged as sent.
    EXPECT_EQ(all.find("demo1234"), std::string::npos);
    EXPECT_EQ(all.find(m_token.toStdString()), std::string::npos);
    EXPECT_EQ(requests.back()["path"], "op-Sync/listSynchronization");
    EXPECT_EQ(requests.back()["body"]["limit"], 10000);
    // The request above asked for the log to be cleared after reading, so this one finds it empty.
    EXPECT_TRUE(admin("requests").json()["requests"].empty());
}

} // namespace
} // namespace tavrin::test
