#include "core/models/JsonEventScanner.h"

#include "core/utils/AppendUtf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavrin {

namespace {

// Bytes that stand for themselves inside a string: printable ASCII other than the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

void JsonEventScanner::skipWhitespace() {
    while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) {
        ++m_at;
    }
}

bool JsonEventScanner::literal(std::string_view word) {
    if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word) {
        return false;
    }
    m_at += word.size();
    return true;
}

bool JsonEventScanner::string() {
    ++m_at; // the opening quote
    m_text.clear();
    for (;;) {
        const char* run = m_at;
        while (m_at != m_end && kPlain[static_cast<unsigned char>(*m_at)]) {
            ++m_at;
        }
        m_text.append(run, static_cast<std::size_t>(m_at - run));
        if (m_at == m_end) {
            return false;
        }
        const auto c = static_cast<unsigned char>(*m_at);
        if (c == '"') {
            ++m_at;
            return true;
        }
        if (c == '\\') {
            if (!escape()) {
                return false;
            }
        } else if (c < 0x20 || !utf8Sequence()) {
            return false; // a control character, or bytes that are no UTF-8
        }
    }
}

bool JsonEventScanner::escape() {
    ++m_at; // the backslash
    if (m_at == m_end) {
        return false;
    }
    const char c = *m_at++;
    constexpr std::string_view escaped = "\"\\/bfnrt";
    constexpr std::string_view meant = "\"\\/\b\f\n\r\t";
    if (const std::size_t which = escaped.find(c); which != std::string_view::npos) {
        m_text.push_back(meant[which]);
        return true;
    }
    if (c != 'u') {
        return false;
    }
    const auto fourHex = [this](char32_t& value) {
        if (m_end - m_at < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(*m_at++);
            if (digit < 0) {
                return false;
            }
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return true;
    };
    char32_t codepoint = 0;
    if (!fourHex(codepoint)) {
        return false;
    }
    if (codepoint >= 0xDC00 && codepoint <= 0xDFFF) {
        return false; // a low surrogate without its high one
    }
    if (codepoint >= 0xD800 && codepoint <= 0xDBFF) {
        // A high surrogate must be followed by an escaped low one.
        char32_t low = 0;
        if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u') {
            return false;
        }
        m_at += 2;
        if (!fourHex(low) || low < 0xDC00 || low > 0xDFFF) {
            return false;
        }
        codepoint = 0x10000 + ((codepoint - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(m_text, codepoint);
    return true;
}

bool JsonEventScanner::utf8Sequence() {
    // Well-formed UTF-8 only (no overlong forms, no surrogates, nothing beyond U+10FFFF): the lead byte
    // fixes how many continuation bytes follow and the range of the first of them.
    const auto lead = static_cast<unsigned char>(*m_at);
    int continuation = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    if (m_end - m_at <= continuation) {
        return false;
    }
    for (int i = 1; i <= continuation; ++i) {
        const auto byte = static_cast<unsigned char>(m_at[i]);
        if (byte < low || byte > high) {
            return false;
        }
        low = 0x80;
        high = 0xBF;
    }
    m_text.append(m_at, static_cast<std::size_t>(continuation + 1));
    m_at += continuation + 1;
    return true;
}

bool JsonEventScanner::digits() {
    const char* first = m_at;
    while (m_at != m_end && isDigit(*m_at)) {
        ++m_at;
    }
    return m_at != first;
}

bool JsonEventScanner::scanNumber(Number& kind) {
    const char* start = m_at;
    const bool negative = *m_at == '-';
    if (negative) {
        ++m_at;
    }
    if (m_at != m_end && *m_at == '0') {
        ++m_at; // a leading zero stands alone; a digit after it is a separate token, which fails later
    } else if (!digits()) {
        return false;
    }
    const char* integerEnd = m_at;
    bool fraction = false;
    if (m_at != m_end && *m_at == '.') {
        ++m_at;
        if (!digits()) {
            return false;
        }
        fraction = true;
    }
    if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
        ++m_at;
        if (m_at != m_end && (*m_at == '+' || *m_at == '-')) {
            ++m_at;
        }
        if (!digits()) {
            return false;
        }
        fraction = true;
    }
    if (fraction) {
        // Only a number that converts whole, within a double's range; the ordinary parse decides on the rest.
        const auto [end, error] = std::from_chars(start, m_at, m_floating);
        if (error != std::errc() || end != m_at || !std::isfinite(m_floating)) {
            return false;
        }
        m_text.assign(start, m_at);
        kind = Number::floating;
        return true;
    }
    // An integer beyond 64 bits becomes a floating value there: left to the ordinary parse.
    std::uint64_t magnitude = 0;
    for (const char* digit = negative ? start + 1 : start; digit != integerEnd; ++digit) {
        const auto value = static_cast<std::uint64_t>(*digit - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - value) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + value;
    }
    if (!negative) {
        m_unsigned = magnitude;
        kind = Number::unsignedInteger;
        return true;
    }
    constexpr auto lowest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (magnitude > lowest) {
        return false;
    }
    m_negative = magnitude == lowest ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t>(magnitude);
    kind = Number::negativeInteger;
    return true;
}

} // namespace tavrin
