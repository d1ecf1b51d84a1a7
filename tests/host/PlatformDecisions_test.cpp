#include "host/platform/DisplayScale.h"
#include "host/platform/TitleBarTheme.h"
#include "host/platform/Utf16ToUtf8.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tavrin::host {
namespace {

TEST(DisplayScale, ScalesTheWindowRectangleAndTruncatesToWholePixels) {
    struct Case {
        unsigned dpi;
        PixelRect logical;
        PixelRect expected;
    };
    const Case cases[] = {
        {96, {10, 10, 1280, 720}, {10, 10, 1280, 720}},
        {144, {10, 10, 1280, 720}, {15, 15, 1920, 1080}},   // 150 %
        {120, {10, 10, 1280, 720}, {12, 12, 1600, 900}},    // 125 %: 12.5 truncates to 12
        {168, {10, 10, 1281, 721}, {17, 17, 2241, 1261}},   // 175 %: 2241.75 truncates to 2241
        {144, {-10, -3, 1280, 720}, {-15, -4, 1920, 1080}}, // a monitor left of / above the primary one
        {0, {10, 10, 1280, 720}, {10, 10, 1280, 720}},      // unknown DPI keeps logical pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(scaleToPixels(c.logical, scaleFactorForDpi(c.dpi)), c.expected);
    }
    EXPECT_DOUBLE_EQ(scaleFactorForDpi(144), 1.5);
}

TEST(TitleBarTheme, DarkExactlyWhenAppsDoNotUseTheLightTheme) {
    struct Case {
        std::optional<std::uint32_t> appsUseLightTheme;
        std::optional<bool> dark;
    };
    const Case cases[] = {
        {0u, true},
        {1u, false},
        {2u, false},
        {0xFFFFFFFFu, false},
        {std::nullopt, std::nullopt}, // unreadable value: keep the system's title bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appsUseLightTheme.value_or(12345));
        EXPECT_EQ(darkTitleBarFor(c.appsUseLightTheme), c.dark);
    }
}

TEST(Utf16ToUtf8, ConvertsValidTextAndEmptiesInvalidText) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"--kiosk", "--kiosk"},
        {u"\u00e7\u0131\u011f\u0131\u015f", "\xc3\xa7\xc4\xb1\xc4\x9f\xc4\xb1\xc5\x9f"}, // Turkish letters
        {u"\u20ba5", "\xe2\x82\xba"
                     "5"},                                           // lira sign, three bytes
        {u"\u07ff\u0800\uffff", "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"}, // two/three-byte boundaries
        {u"a\U0001F600b", "a\xf0\x9f\x98\x80"
                          "b"},                                   // surrogate pair, four bytes
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},                      // highest code point
        {std::u16string{u'a', char16_t(0xD800)}, ""},             // high surrogate at the end
        {std::u16string{char16_t(0xD800), u'a'}, ""},             // high surrogate without its pair
        {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, ""}, // pair in the wrong order
        {std::u16string{u'x', char16_t(0xDFFF), u'y'}, ""},       // lone low surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

} // namespace
} // namespace tavrin::host
