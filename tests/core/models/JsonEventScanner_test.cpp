/*
 * Checks a fast JSON scanner against the ordinary nlohmann parse by feeding both the same text and
 * comparing the events they log. The scanner may refuse a text that the parse accepts, but
 * whatever it accepts must give identical events. A second test has the receiver refuse one event
 * at a time and checks that scanning ends there.
 */
#include "JsonEventLog.h"
#include "core/models/JsonEventScanner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavrin {
namespace {

using Json = nlohmann::ordered_json;

// The scanner returns false for both of the last two outcomes; only the result of the ordinary
// parse tells them apart.
enum Outcome {
    scanned,    // the scanner gives the ordinary parse's events
    notJson,    // both refuse it
    leftToParse // the scanner leaves it to the ordinary parse, which reads it
};

// The text is a std::string, not a C string, because one case carries a NUL byte inside it.
struct Case {
    const char* name;
    std::string text;
    Outcome outcome;
};

// The texts the scanner reads give the ordinary parse's events; what it refuses is no JSON, or one of the
// few things it leaves to the ordinary parse on purpose.
TEST(JsonEventScanner, GivesTheEventsOfTheOrdinaryParseOrLeavesTheTextToIt) {
    using namespace std::string_literals;
    // Several cases sit on either side of a limit: 18446744073709551615 is the largest unsigned
    // 64-bit integer and is scanned, while one more is left to the parse. The s suffix on the last
    // text keeps all 6 characters; a plain literal would be cut at the NUL to "[1]", which is
    // ordinary JSON.
    const std::vector<Case> cases = {
        {"page",
         R"({"status":true,"records":[{"id":12,"name":"Çay 1 kg","altbirim":[]},{"id":-3}],"n":null})",
         scanned},
        {"whitespace everywhere", " \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" : { } , \"c\" : [ ] } \n", scanned},
        {"top-level scalars", "\"x\"", scanned},
        {"literals", "[true,false,null]", scanned},
        {"integers", "[0,-0,7,-7,9223372036854775807,-9223372036854775808,18446744073709551615]", scanned},
        {"fractions and exponents", "[1.5,-0.25,1e3,1E-2,2.5e+1,-0.0]", scanned},
        {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e7\u20AC", "\ud83d\ude00", "a\u0000b"])", scanned},
        {"multi-byte UTF-8", "[\"ş ğ ı € \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBF\"]", scanned},
        {"deep nesting", std::string(3000, '[') + std::string(3000, ']'), scanned},
        {"empty text", "", notJson},
        {"only whitespace", "  ", notJson},
        {"trailing text", "{} x", notJson},
        {"two values", "1 2", notJson},
        {"unclosed object", R"({"a":1)", notJson},
        {"unclosed string", R"(["abc)", notJson},
        {"missing colon", R"({"a" 1})", notJson},
        {"trailing comma in list", "[1,]", notJson},
        {"trailing comma in object", R"({"a":1,})", notJson},
        {"key not a string", "{1:2}", notJson},
        {"leading zero", "[01]", notJson},
        {"minus alone", "[-]", notJson},
        {"bare fraction point", "[1.]", notJson},
        {"exponent without digits", "[1e+]", notJson},
        {"plus sign", "[+1]", notJson},
        {"misspelt literal", "[nul]", notJson},
        {"capital literal", "[True]", notJson},
        {"control character in a string", "[\"a\tb\"]", notJson},
        {"unknown escape", R"(["\x"])", notJson},
        {"short unicode escape", R"(["\u12"])", notJson},
        {"lone low surrogate", R"(["\udc00"])", notJson},
        {"high surrogate alone", R"(["\ud800x"])", notJson},
        {"high surrogate then no low one", R"(["\ud800\u0041"])", notJson},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", notJson},
        {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]", notJson},
        {"UTF-8 beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]", notJson},
        {"cut UTF-8 sequence", "[\"\xE2\x82\"]", notJson},
        {"stray continuation byte", "[\"\x80\"]", notJson},
        {"exponent beyond a double", "[1e400]", notJson},
        {"byte-order mark", "\xEF\xBB\xBF{}", leftToParse},
        {"integer beyond 64 bits", "[18446744073709551616]", leftToParse},
        {"negative integer beyond 64 bits", "[-9223372036854775809]", leftToParse},
        {"exponent below a double", "[1e-400]", leftToParse},
        {"NUL byte after the value", "[1]\0 x"s, leftToParse},
    };
    // Each text gets two fresh logs, so events gathered before a refusal cannot leak into the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::JsonEventLog fromScanner;
        const bool scannedOk = JsonEventScanner::scan(c.text, fromScanner);
        test::JsonEventLog parsed;
        const bool parsedOk = Json::sax_parse(c.text.begin(), c.text.end(), &parsed);
        EXPECT_EQ(scannedOk, c.outcome == scanned);
        EXPECT_EQ(parsedOk, c.outcome != notJson);
        // A refused text may have logged some events before the error, so the logs are compared
        // only after a successful scan.
        if (scannedOk) {
            EXPECT_EQ(fromScanner.events, parsed.events);
        }
    }
}

// A refused event ends the scan at once, whichever event it is.
TEST(JsonEventScanner, StopsAtTheFirstRefusedEvent) {
    // Mixes containers, keys, numbers of three kinds, a string, a boolean and null, so that
    // refusals fall on different callbacks. The unhindered scan gives the number of events to
    // refuse in turn.
    const std::string text = R"({"a":[1,-2,1.5,"s",true,null,{}],"b":{}})";
    test::JsonEventLog all;
    ASSERT_TRUE(JsonEventScanner::scan(text, all));
    for (std::size_t refuse = 0; refuse < all.events.size(); ++refuse) {
        test::JsonEventLog log;
        log.refuseAt = refuse;
        EXPECT_FALSE(JsonEventScanner::scan(text, log)) << all.events[refuse];
        // The refused event is itself logged: refusing index 2 must leave 3 events. A larger count
        // would mean that the scanner went on after the refusal.
        EXPECT_EQ(log.events.size(), refuse + 1) << all.events[refuse];
    }
}

} // namespace
} // namespace tavrin
