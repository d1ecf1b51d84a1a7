/*
 * Checks how JSON becomes the record types, how they are written back, and how they compare. One
 * table of inputs drives two readers side by side: fromJson on a parsed document, whose
 * WireFormatError text is checked, and WireEventReader on the raw text, which must agree with it
 * or decline. withRecordType turns a run-time Kind into a compile-time record type, so a single
 * table serves them all. Further tests fix the key order and exact text of written records,
 * equality together with hashing, a sample of getters, and a label chosen from two nullable texts.
 */
#include "core/models/CustomMarkAsDeleteModel.h"
#include "core/models/CustomRequestModel.h"
#include "core/models/FirmalarModel.h"
#include "core/models/LoginRequestModel.h"
#include "core/models/LoginResponseModel.h"
#include "core/models/PreLoginResponseModel.h"
#include "core/models/ProductAltBirimModel.h"
#include "core/models/ProductDocumentModel.h"
#include "core/models/ProductRecordsModel.h"
#include "core/models/SubeModel.h"
#include "core/models/SyncRecordsModel.h"
#include "core/models/SynchronizationModel.h"
#include "core/models/SynchronizationResponseModel.h"
#include "core/models/WireEventReader.h"
#include "core/models/WireFormatError.h"

#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavrin {
namespace {

using Json = nlohmann::ordered_json;

enum class Kind { login, preLogin, firma, sube, product, altBirim, document, syncResponse, syncRecord };

// Result of one read-and-write pass. `readable` decides which of the other two counts: `written`
// after success, `error` after failure. readAndWrite fills it by position, so the order of the
// members matters.
struct Outcome {
    bool readable = false;
    Json written;      // the record's own JSON when readable
    std::string error; // what() when not
};

// `visit.template operator()<Record>()` for the record type of `kind`.
template <typename Visit> auto withRecordType(Kind kind, Visit visit) {
    // The return type is `auto`, so the visitor must give the same type for each record; a visitor
    // returning Record itself would not compile.
    switch (kind) {
    case Kind::login:
        return visit.template operator()<LoginResponseModel>();
    case Kind::preLogin:
        return visit.template operator()<PreLoginResponseModel>();
    case Kind::firma:
        return visit.template operator()<FirmalarModel>();
    case Kind::sube:
        return visit.template operator()<SubeModel>();
    case Kind::product:
        return visit.template operator()<ProductRecordsModel>();
    case Kind::altBirim:
        return visit.template operator()<ProductAltBirimModel>();
    case Kind::document:
        return visit.template operator()<ProductDocumentModel>();
    case Kind::syncResponse:
        return visit.template operator()<SynchronizationResponseModel>();
    case Kind::syncRecord:
        break;
    }
    // syncRecord leaves the switch and is served here, which also gives the function a return
    // value on every path.
    return visit.template operator()<SyncRecordsModel>();
}

// Takes the fromJson route. Only WireFormatError is turned into an Outcome; another exception type
// passes through and fails the test, so a reader that lets a JSON library exception escape does
// not count as a proper refusal.
Outcome readAndWrite(Kind kind, const Json& input) {
    // Record appears in no parameter and cannot be deduced, hence the explicit
    // operator()<Record>() call in withRecordType. The return type is spelled out because a braced
    // list gives the compiler nothing to deduce from.
    return withRecordType(kind, [&input]<typename Record>() -> Outcome {
        try {
            return {true, Record::fromJson(input).toJson(), {}};
        } catch (const WireFormatError& error) {
            // The nullptr becomes JSON null, so a failure message that dumps `written` prints
            // "null" here.
            return {false, nullptr, error.what()};
        }
    });
}

// The record read from the parse events alone (WireEventReader), written back; none when it gave up.
std::optional<Json> readThroughEvents(Kind kind, const std::string& text) {
    // An empty result has two possible causes: a record that is unreadable, or a number that the
    // event reader leaves to WireCodec. The result does not tell them apart; the test does so
    // through `error` and `fractions` of the row.
    return withRecordType(kind, [&text]<typename Record>() -> std::optional<Json> {
        const auto record = WireEventReader::readText<Record>(text);
        // Both branches need one common type, which is why the JSON is wrapped explicitly.
        return record ? std::optional<Json>(record->toJson()) : std::nullopt;
    });
}

// One row per input: the record kind, the JSON text, and either the start of the expected error (unreadable)
// or JSON pointers into the re-written record with their expected JSON values ("" = key must not be written).
// The parse events alone read every readable input the same, except numbers with a fraction or exponent,
// which they leave to WireCodec (`fractions`).
struct ReadCase {
    // Also becomes the test's name, with everything but letters and digits turned into '_'. Names
    // must stay distinct after that, since gtest refuses duplicates: "a b" and "a-b" would clash.
    const char* name;
    Kind kind;
    const char* input;
    // Null for a readable row. Otherwise it holds the path to the bad value, counting list
    // elements from 0: in "firmalar[0].sube[1].id" the second branch of the first company is at
    // fault.
    const char* error;
    // The second half of each pair is JSON text, not a plain value. The text 7 expects a number,
    // while a string needs its own quotes inside the literal, as in "\"7\"".
    std::vector<std::pair<const char*, const char*>> fields;
    // Set for readable rows in which a known number is written with a fraction or exponent, even
    // if its value is whole: 12.0 and 1e2 both count. The event reader must then give up instead
    // of returning a record. Rows that expect an error return before this is looked at.
    bool fractions = false;
};

// A null pointer, compared as a pointer and not as text, so it cannot be confused with an expected
// error message.
constexpr const char* kReadable = nullptr;

// clang-format off
const std::vector<ReadCase> kReadCases = {
    // Numbers keep their integer part, toward zero; outside 64 bits they are unreadable.
    {"company id 12.0 reads as 12", Kind::preLogin, R"({"firmalar":[{"id":12.0,"name":"A","sube":[]}]})",
        kReadable, {{"/firmalar/0/id", "12"}, {"/firmalar/0/sube", "[]"}, {"/user_id", "null"}}, true},
    {"fractions truncate toward zero", Kind::document, R"({"id":-3.7,"url":"a.png"})", kReadable,
        {{"/id", "-3"}, {"/url", "\"a.png\""}}, true},
    {"small negative fraction is zero", Kind::document, R"({"id":-0.5})", kReadable, {{"/id", "0"}}, true},
    {"exponent form", Kind::document, R"({"id":1e2})", kReadable, {{"/id", "100"}}, true},
    {"largest integer", Kind::document, R"({"id":9223372036854775807})",
        kReadable, {{"/id", "9223372036854775807"}}},
    {"smallest integer", Kind::document, R"({"id":-9223372036854775808})", kReadable,
        {{"/id", "-9223372036854775808"}}},
    {"large double within range", Kind::document, R"({"id":9.2e18})",
        kReadable, {{"/id", "9200000000000000000"}}, true},
    {"integer beyond 64 bits", Kind::document, R"({"id":9223372036854775808})",
        "ProductDocumentModel.id: number out of range"},
    {"double at 2^63", Kind::document, R"({"id":9223372036854775808.0})",
        "ProductDocumentModel.id: number out of range"},
    {"double beyond 64 bits", Kind::document, R"({"id":-1e19})",
        "ProductDocumentModel.id: number out of range"},
    // A value of the wrong kind makes the whole record unreadable, however deep it sits.
    {"company id as text", Kind::preLogin, R"({"firmalar":[{"id":"12","name":"A"}]})",
        "PreLoginResponseModel.firmalar[0].id: expected a number, got string"},
    {"branch id as text deep inside", Kind::preLogin,
        R"({"firmalar":[{"id":1,"sube":[{"id":2},{"id":"3"}]}]})",
        "PreLoginResponseModel.firmalar[0].sube[1].id: expected a number, got string"},
    {"boolean where a number belongs", Kind::sube, R"({"id":true})",
        "SubeModel.id: expected a number, got boolean"},
    {"numeric user id", Kind::login, R"({"token":"t","id":5})",
        "LoginResponseModel.id: expected text, got number"},
    {"boolean in a text field", Kind::login, R"({"message":false})",
        "LoginResponseModel.message: expected text, got boolean"},
    {"object in a text field", Kind::sube, R"({"name":{}})", "SubeModel.name: expected text, got object"},
    {"array in a text field", Kind::syncRecord, R"({"tip":["Kart"]})",
        "SyncRecordsModel.tip: expected text, got array"},
    {"numeric price", Kind::product, R"({"id":1,"sales_price":12.5})",
        "ProductRecordsModel.sales_price: expected text, got number"},
    {"numeric id of an alternate unit", Kind::product, R"({"id":1,"altbirim":[{"id":"4"},{"id":4}]})",
        "ProductRecordsModel.altbirim[1].id: expected text, got number"},
    // Text: strings as they come, empty kept apart from null, absent keys null.
    {"sign-in reply", Kind::login, R"({"token":"","id":"7","fullname":"Ayşe Çelik"})", kReadable,
        {{"/token", "\"\""}, {"/id", "\"7\""}, {"/fullname", "\"Ayşe Çelik\""}, {"/message", "null"}}},
    {"price as text", Kind::product, R"({"id":1,"sales_price":"12.50","fiyatkur":"TL","firmaid":3})",
        kReadable, {{"/sales_price", "\"12.50\""}, {"/fiyatkur", "\"TL\""}, {"/firmaid", "3"},
                    {"/sales_price2", "null"}}},
    {"change without operation", Kind::syncRecord, R"({"id":"11","modul":"Stok"})", kReadable,
        {{"/tur", "null"}, {"/modul", "\"Stok\""}}},
    // Lists: null and absent are both absent, [] is an empty list, elements must all be objects.
    {"null unit list", Kind::product, R"({"id":1,"altbirim":null})", kReadable, {{"/altbirim", "null"}}},
    {"absent unit list", Kind::product, R"({"id":1})",
        kReadable, {{"/altbirim", "null"}, {"/documents", "null"}}},
    {"empty unit list", Kind::product, R"({"id":1,"altbirim":[]})", kReadable, {{"/altbirim", "[]"}}},
    {"units and pictures", Kind::product,
        R"({"id":1,"altbirim":[{"id":"4","carpan":"12"}],"documents":[{"id":2.9,"url":"/p.jpg"}]})",
        kReadable,
        {{"/altbirim/0/id", "\"4\""}, {"/altbirim/0/carpan", "\"12\""}, {"/altbirim/0/fiyat_1", "null"},
         {"/documents/0", R"({"id":2,"url":"/p.jpg"})"}}, true},
    {"change list", Kind::syncResponse,
        R"({"status":"ok","records":[{"id":"10","record_id":"","modul":"Stok","tip":"Kart","tur":"sil"}]})",
        kReadable,
        {{"/records/0/id", "\"10\""}, {"/records/0/record_id", "\"\""}, {"/records/0/tur", "\"sil\""},
         {"/error", "null"}}},
    {"list element that is not an object", Kind::firma, R"({"sube":[{"id":1},2]})",
        "FirmalarModel.sube[1]: expected an object, got number"},
    {"null list element", Kind::syncResponse, R"({"records":[null]})",
        "SynchronizationResponseModel.records[0]: expected an object, got null"},
    {"list that is an object", Kind::syncResponse, R"({"records":{"id":"1"}})",
        "SynchronizationResponseModel.records: expected a list, got object"},
    // Whole inputs: anything but an object is unreadable; keys the record does not know are dropped.
    {"array instead of object", Kind::syncRecord, R"([])", "SyncRecordsModel: expected an object, got array"},
    {"null instead of object", Kind::altBirim, R"(null)",
        "ProductAltBirimModel: expected an object, got null"},
    {"text instead of object", Kind::login, R"("token")",
        "LoginResponseModel: expected an object, got string"},
    {"unknown keys", Kind::altBirim, R"({"surprise":[1,2],"ana_birim":"ADET"})", kReadable,
        {{"/ana_birim", "\"ADET\""}, {"/surprise", ""}}},
    // Keys are found in any order, including after a skipped one.
    {"keys out of field order", Kind::altBirim,
        R"({"barkod_kodu":"K","fiyat_1":"2","id":"7","x":0,"ana_birim":"ADET","fiyat_2":"3","alt_birim":"KOLI"})",
        kReadable, {{"/id", "\"7\""}, {"/ana_birim", "\"ADET\""}, {"/alt_birim", "\"KOLI\""}, {"/fiyat_1", "\"2\""},
                    {"/fiyat_2", "\"3\""}, {"/barkod_kodu", "\"K\""}, {"/carpan", "null"}}},
    // A repeated key: its last value counts, a list included.
    {"repeated key", Kind::product,
        R"({"id":1,"name":"A","altbirim":[{"id":"1"}],"name":"B","altbirim":[],"id":2})", kReadable,
        {{"/id", "2"}, {"/name", "\"B\""}, {"/altbirim", "[]"}}},
    // Unknown values are skipped whole, however they nest.
    {"nested unknown values", Kind::product,
        R"({"x":{"a":[{"b":[1,{"c":null}]}],"d":{}},"id":3,"y":[[],{},true,1.5,"s"],"name":"\u00c7ay \ud83d\ude00"})",
        kReadable, {{"/id", "3"}, {"/name", "\"Çay 😀\""}, {"/x", ""}, {"/y", ""}}},
};
// clang-format on

class WireRecordReading : public testing::TestWithParam<ReadCase> {};

// Runs one row through both readers. An unreadable row must be refused by both, and a readable row
// must give the listed fields, match the event route unless `fractions` is set, and survive a
// second pass unchanged.
TEST_P(WireRecordReading, ReadsStrictlyAndWritesBack) {
    const ReadCase& c = GetParam();
    // Json::parse throws its own exception on broken syntax, outside the catch in readAndWrite.
    // Inputs in the table therefore have to be well-formed JSON; the unreadable ones are wrong in
    // shape, type or range only.
    const Outcome outcome = readAndWrite(c.kind, Json::parse(c.input));
    const std::optional<Json> viaEvents = readThroughEvents(c.kind, c.input);
    if (c.error != kReadable) {
        EXPECT_FALSE(outcome.readable) << outcome.written.dump();
        // The whole message is compared, not just its beginning, so a row has to give the complete
        // text of what().
        EXPECT_EQ(outcome.error, c.error);
        // gtest evaluates the streamed message only when the check fails, which here means that
        // viaEvents holds a record. The dereference is therefore not reached with an empty
        // optional.
        EXPECT_FALSE(viaEvents.has_value()) << viaEvents->dump();
        return;
    }
    // Stops the test here on failure, because an unreadable outcome has a null `written` and the
    // field checks below would only add noise.
    ASSERT_TRUE(outcome.readable) << outcome.error;
    // For {"id":-3.7} the fromJson route writes -3, while the event route must return nothing.
    // Checking for the empty result keeps the event reader from quietly reading such numbers in
    // its own way.
    if (c.fractions) {
        EXPECT_FALSE(viaEvents.has_value());
    } else {
        ASSERT_TRUE(viaEvents.has_value());
        // ordered_json compares objects member by member in sequence, so both routes have to agree
        // on key order as well as on values.
        EXPECT_EQ(*viaEvents, outcome.written);
    }
    // Only the listed pointers are checked, so a row names the fields that matter to it and leaves
    // the others alone.
    for (const auto& [pointer, value] : c.fields) {
        const Json::json_pointer at(pointer);
        // An empty text is not valid JSON, which leaves it free to mean "this key must be
        // missing". That differs from "null", which requires the key to be there with a null
        // value: {"/surprise", ""} against {"/message", "null"}.
        if (*value == '\0') {
            EXPECT_FALSE(outcome.written.contains(at)) << pointer;
        } else {
            // Needed before at(), which throws on a missing path and would end the test without
            // naming the pointer.
            ASSERT_TRUE(outcome.written.contains(at)) << pointer;
            EXPECT_EQ(outcome.written.at(at), Json::parse(value)) << pointer;
        }
    }
    // The writer's output is itself readable and gives the same JSON again.
    const Outcome again = readAndWrite(c.kind, outcome.written);
    // The written form holds null for keys the input never had, so this also shows that the reader
    // takes those nulls back.
    ASSERT_TRUE(again.readable) << again.error;
    // With {"id":-0.5} the first pass writes 0, and the second must leave 0 alone. A difference
    // would mean that a record changes each time it is stored and loaded.
    EXPECT_EQ(again.written, outcome.written);
}

// Makes one test out of each row, so a failing input is reported by its own name and the other
// rows still run.
INSTANTIATE_TEST_SUITE_P(Table, WireRecordReading, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // gtest accepts only letters, digits and '_' in a parameter name.
                             // "company id 12.0 reads as 12" becomes
                             // "company_id_12_0_reads_as_12", and "double at 2^63" becomes
                             // "double_at_2_63".
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 // The cast is required: std::isalnum has undefined behaviour for
                                 // negative values, which a plain char can hold for bytes above
                                 // 127.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Returns the keys in the order in which they are stored. That is meaningful only because Json is
// ordered_json; the default nlohmann::json sorts its keys, which would hide a wrong field order.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// Fixes both the set of keys and their sequence for each reply record. The lists are compared as
// vectors, so a key that is added, dropped, renamed or moved fails the test until the table is
// changed with it.
TEST(WireRecordWriting, ReplyRecordsWriteEveryKeyInFieldOrder) {
    using Keys = std::vector<std::string>;
    const std::vector<std::pair<Kind, Keys>> table = {
        {Kind::login, {"token", "id", "fullname", "varsayilan_dil", "message"}},
        {Kind::preLogin, {"user_id", "firmalar", "message"}},
        {Kind::firma, {"id", "name", "sube"}},
        {Kind::sube, {"id", "sube", "name"}},
        {Kind::product, {"id",           "name",         "unit",           "sales_price", "sales_price2",
                         "sales_price3", "sales_price4", "sales_price5",   "item_number", "sales_tax",
                         "purchase_tax", "type",         "negative_stock", "status",      "barkod",
                         "barkod2",      "barkod3",      "urungrubu",      "grupid",      "fiyatkur",
                         "fiyatkur2",    "fiyatkur3",    "fiyatkur4",      "fiyatkur5",   "firmaid",
                         "marka_isim",   "hizli_satis",  "altbirim",       "documents"}},
        {Kind::altBirim,
         {"id", "item_id", "firmaid", "ana_birim", "alt_birim", "carpan", "fiyat_1", "fiyat_2", "fiyat_3",
          "fiyat_4", "fiyat_5", "fiyatkur_1", "fiyatkur_2", "fiyatkur_3", "fiyatkur_4", "fiyatkur_5",
          "barkod", "barkod_kodu"}},
        {Kind::document, {"id", "url"}},
        {Kind::syncResponse, {"status", "message", "error", "records"}},
        {Kind::syncRecord,
         {"id", "firmaid", "record_id", "record_change_datetime", "db_timezone", "modul", "tip", "tur"}},
    };
    for (const auto& [kind, keys] : table) {
        // Keys given in reverse order still come out in field order, every value null.
        Json reversed = Json::object();
        // operator[] appends a new key at the end of an ordered_json, so walking the list
        // backwards really builds the reversed object. For {"id", "url"} the input is
        // {"url":null,"id":null}, and the output must start with "id" again.
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            reversed[*key] = nullptr;
        }
        const Outcome outcome = readAndWrite(kind, reversed);
        // ASSERT leaves the whole test, so records after the first unreadable one are not tried in
        // that run.
        ASSERT_TRUE(outcome.readable) << outcome.error;
        EXPECT_EQ(keysOf(outcome.written), keys);
        // Null has to be accepted for numbers, texts and lists alike and come back as null: a null
        // list must not turn into [], nor a null number into 0.
        for (const auto& item : outcome.written.items()) {
            EXPECT_TRUE(item.value().is_null()) << item.key();
        }
    }
}

// Compares the written text itself, so key order and number format count as well as the values.
// The dates, the time zone, the limit and hizli_satis are not constructor arguments here; the
// records supply them.
TEST(WireRecordWriting, RequestRecordsWriteFixedKeysAndValues) {
    // The arguments of CustomRequestModel run token, userid, firmaid, subeid, type, page, offset:
    // in the first row 3 ends up as the page and 200 as the offset. An unset optional is written
    // as null and its key is kept. In the mark-as-delete rows an empty list stays [], and 41, 42,
    // 41 keeps both its order and its duplicate.
    const std::vector<std::pair<Json, std::string>> table = {
        {CustomRequestModel("tok", "u1", 7, std::nullopt, "update", 3, 200).toJson(),
         R"({"token":"tok","userid":"u1","firmaid":7,"subeid":null,"type":"update",)"
         R"("start_date":"1980-01-01 00:00:00","end_date":"9999-12-31 23:59:59","time_zone":"+3",)"
         R"("page":3,"offset":200,"hizli_satis":false})"},
        {CustomRequestModel(std::nullopt, std::nullopt, 7, 9, "delete", 0, 500).toJson(),
         R"({"token":null,"userid":null,"firmaid":7,"subeid":9,"type":"delete",)"
         R"("start_date":"1980-01-01 00:00:00","end_date":"9999-12-31 23:59:59","time_zone":"+3",)"
         R"("page":0,"offset":500,"hizli_satis":false})"},
        {SynchronizationModel("tok", "u1").toJson(),
         R"({"token":"tok","userid":"u1","page":0,"limit":10000})"},
        {CustomMarkAsDeleteModel("tok", "u1", {0}, {}, 7).toJson(),
         R"({"token":"tok","userid":"u1","deleted_ids":[0],"other_ids":[],"firmaid":7})"},
        {CustomMarkAsDeleteModel("tok", "u1", {}, {41, 42, 41}, 7).toJson(),
         R"({"token":"tok","userid":"u1","deleted_ids":[],"other_ids":[41,42,41],"firmaid":7})"},
        {LoginRequestModel("ayşe", "p ş", "unknown_device", "Barcode Terminal").toJson(),
         R"({"username":"ayşe","password":"p ş","device_id":"unknown_device","device_name":"Barcode Terminal"})"},
    };
    for (const auto& [written, expected] : table) {
        EXPECT_EQ(written.dump(), expected);
    }
}

// Equality has to reach through the company list into the branch lists, and hashing has to agree
// with it, or records kept in hashed containers would be lost or doubled.
TEST(WireRecordEquality, FollowsThePropertyListIncludingNestedLists) {
    const auto preLogin = [](const char* text) {
        return PreLoginResponseModel::fromJson(Json::parse(text));
    };
    const auto base = preLogin(R"({"firmalar":[{"id":1,"name":"A","sube":[{"id":2,"sube":"Merkez"}]}]})");
    // Same content in another spelling: 1.0 is read as 1, and the keys come in a different order.
    // Equality is about the fields read, not about the JSON text.
    const auto same = preLogin(R"({"firmalar":[{"id":1.0,"sube":[{"sube":"Merkez","id":2}],"name":"A"}]})");
    EXPECT_EQ(base, same);
    EXPECT_EQ(base.hash(), same.hash());
    // std::unordered_set goes through this specialisation and not through hash(), so it needs its
    // own check.
    EXPECT_EQ(std::hash<PreLoginResponseModel>{}(base), std::hash<PreLoginResponseModel>{}(same));

    // Variants of `base`, each with a different value, length or presence. Several pairs differ
    // only by empty against absent: "sube":[] against no "sube", "firmalar":[] against {}, and a
    // message of "" against none.
    const std::vector<PreLoginResponseModel> different = {
        preLogin(R"({"firmalar":[{"id":1,"name":"A","sube":[{"id":2,"sube":"Şube"}]}]})"),
        preLogin(R"({"firmalar":[{"id":1,"name":"A","sube":[{"id":2,"sube":"Merkez"},{"id":3}]}]})"),
        preLogin(R"({"firmalar":[{"id":1,"name":"A","sube":[{"id":2,"sube":"Merkez"}]}],"message":""})"),
        preLogin(R"({"firmalar":[{"id":1,"name":"A","sube":[]}]})"),
        preLogin(R"({"firmalar":[{"id":1,"name":"A"}]})"),
        preLogin(R"({"firmalar":[]})"),
        preLogin(R"({})"),
    };
    // Starts with `base`, so each insertion below also compares the variants with one another and
    // not only with `base`.
    std::unordered_set<PreLoginResponseModel> seen{base};
    QSet<PreLoginResponseModel> qtSeen{base};
    for (const auto& other : different) {
        EXPECT_NE(base, other) << other.toJson().dump();
        EXPECT_TRUE(seen.insert(other).second) << other.toJson().dump();
        // QSet::insert returns an iterator and does not say whether the element was new, so the
        // size is checked after the loop instead.
        qtSeen.insert(other);
    }
    // An equal record built from different JSON must be found as already present; this needs an
    // equal hash as well as operator==.
    EXPECT_FALSE(seen.insert(same).second);
    // Seven variants and `base` make eight elements; a smaller size means that two of them were
    // taken for equal.
    EXPECT_EQ(qtSeen.size(), different.size() + 1);

    // Built from values equals read from JSON.
    const FirmalarModel built(1, QStringLiteral("A"),
                              std::vector{SubeModel(2, QStringLiteral("Merkez"), std::nullopt)});
    // SubeModel takes id, sube, name in that order. The name is left unset to match the JSON of
    // `base`, in which the branch has no "name" key.
    EXPECT_EQ(built, base.firmalar()->front());
    EXPECT_EQ(built.hash(), base.firmalar()->front().hash());

    EXPECT_EQ(CustomRequestModel("t", "u", 7, std::nullopt, "update", 0, 200),
              CustomRequestModel("t", "u", 7, std::nullopt, "update", 0, 200));
    // A branch id of 0 is a value and must not equal an unset one.
    EXPECT_NE(CustomRequestModel("t", "u", 7, std::nullopt, "update", 0, 200),
              CustomRequestModel("t", "u", 7, 0, "update", 0, 200));
}

// Fills numbered neighbours such as sales_price3, fiyatkur3 and barkod2 with different values, so
// a getter that returns the field of another one shows up.
TEST(WireRecordReading, GettersExposeTheReadValues) {
    const auto product = ProductRecordsModel::fromJson(Json::parse(
        R"({"id":5,"name":"Çay","sales_price3":"9.90","fiyatkur3":"USD","barkod2":"869","firmaid":2.0,)"
        R"("marka_isim":"X","hizli_satis":"0","altbirim":[{"item_id":"5","fiyat_2":"1","barkod_kodu":"K"}],)"
        R"("documents":[{"id":1,"url":"https://img.example/1.jpg"}]})"));
    EXPECT_EQ(product.id(), 5);
    EXPECT_EQ(product.name(), QStringLiteral("Çay"));
    EXPECT_EQ(product.salesPrice3(), QStringLiteral("9.90"));
    EXPECT_EQ(product.fiyatkur3(), QStringLiteral("USD"));
    EXPECT_EQ(product.barkod2(), QStringLiteral("869"));
    // Written as 2.0 in the input; the getter gives the whole number.
    EXPECT_EQ(product.firmaid(), 2);
    EXPECT_EQ(product.hizliSatis(), QStringLiteral("0"));
    // "unit" is not in the input, and an absent key has to show as an empty optional rather than
    // as an empty text.
    EXPECT_FALSE(product.unit().has_value());
    // The size is asserted first because front() on an empty vector is undefined behaviour.
    ASSERT_EQ(product.altbirim()->size(), 1u);
    EXPECT_EQ(product.altbirim()->front().itemId(), QStringLiteral("5"));
    EXPECT_EQ(product.altbirim()->front().fiyat2(), QStringLiteral("1"));
    EXPECT_EQ(product.altbirim()->front().barkodKodu(), QStringLiteral("K"));
    ASSERT_EQ(product.documents()->size(), 1u);
    EXPECT_EQ(product.documents()->front().url(), QStringLiteral("https://img.example/1.jpg"));
}

// The label is `sube` whenever that is set, otherwise `name`, otherwise nothing. With sube null
// and name "Şube 2" it is "Şube 2"; with both null the label is null too, not an empty text.
TEST(SubeModelLabel, IsTheBranchsSubeElseItsName) {
    const std::optional<QString> none;
    struct Case {
        std::optional<QString> sube;
        std::optional<QString> name;
        std::optional<QString> label;
    } cases[] = {
        {"Çankaya", "Şube 2", "Çankaya"},
        {none, "Şube 2", "Şube 2"},
        {"", "Şube 2", ""}, // only a null "sube" gives way to "name"
        {none, none, none},
    };
    for (const Case& c : cases) {
        // The message prints "null" for an unset `sube`, which keeps that row apart from the one
        // with an empty text.
        EXPECT_EQ(SubeModel(2, c.sube, c.name).label(), c.label) << c.sube.value_or("null").toStdString();
    }
}

} // namespace
} // namespace tavrin
