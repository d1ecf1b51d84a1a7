#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Scans JSON text and gives its events to a handler with the interface of nlohmann's SAX parser (null,
// boolean, number_integer, number_unsigned, number_float, string, key, start_object, end_object,
// start_array, end_array), several times faster than that parser, for the product pages of a first
// download. When it returns true the handler has had exactly the events that nlohmann::json::sax_parse
// gives for the text, and that parse succeeds; one difference: number_float's text is the number as
// written, where nlohmann puts the C library locale's decimal point in place of the '.' (a comma under a
// Turkish locale; no handler of ours reads that text). It returns false when the handler refuses an event,
// when the text is no JSON, and also for the few things it leaves to nlohmann (a byte-order mark, a NUL byte
// after the value, which nlohmann takes for the end, an integer beyond 64 bits, a number with a fraction or
// exponent out of a double's range): the caller then parses the text the ordinary way, which decides and
// words the outcome. It keeps its own stack, so deep nesting cannot exhaust the thread's; limiting depth is
// the handler's job.
class JsonEventScanner {
public:
    template <typename Handler> static bool scan(std::string_view text, Handler& handler) {
        JsonEventScanner scanner(text);
        return scanner.run(handler);
    }

private:
    enum class Number { unsignedInteger, negativeInteger, floating };

    explicit JsonEventScanner(std::string_view text)
        : m_at(text.data())
        , m_end(text.data() + text.size()) {}

    template <typename Handler> bool run(Handler& handler);
    template <typename Handler> bool number(Handler& handler);
    template <typename Handler> bool keyAndColon(Handler& handler);
    // The end event of the container `open` started ('{' or '[').
    template <typename Handler> static bool close(Handler& handler, char open) {
        return open == '{' ? handler.end_object() : handler.end_array();
    }

    void skipWhitespace();
    bool literal(std::string_view word);
    // A string from its opening quote: its decoded UTF-8 into m_text.
    bool string();
    bool escape();
    bool utf8Sequence();
    // One or more decimal digits.
    bool digits();
    // A number's text; its kind and value (m_unsigned, m_negative or m_floating).
    bool scanNumber(Number& kind);

    const char* m_at;
    const char* m_end;
    std::string m_text; // the last string or key, or the last number with a fraction or exponent as written
    std::uint64_t m_unsigned = 0;
    std::int64_t m_negative = 0;
    double m_floating = 0;
    std::vector<char> m_open; // '{' or '[' for every container not yet closed
};

template <typename Handler> bool JsonEventScanner::keyAndColon(Handler& handler) {
    skipWhitespace();
    if (m_at == m_end || *m_at != '"' || !string() || !handler.key(m_text)) {
        return false;
    }
    skipWhitespace();
    if (m_at == m_end || *m_at != ':') {
        return false;
    }
    ++m_at;
    return true;
}

template <typename Handler> bool JsonEventScanner::number(Handler& handler) {
    Number kind{};
    if (!scanNumber(kind)) {
        return false;
    }
    switch (kind) {
    case Number::unsignedInteger:
        return handler.number_unsigned(m_unsigned);
    case Number::negativeInteger:
        return handler.number_integer(m_negative);
    case Number::floating:
        return handler.number_float(m_floating, m_text);
    }
    return false;
}

template <typename Handler> bool JsonEventScanner::run(Handler& handler) {
    constexpr auto unknownSize = static_cast<std::size_t>(-1); // as nlohmann's parser reports it
    for (;;) {
        // A value comes next.
        skipWhitespace();
        if (m_at == m_end) {
            return false;
        }
        switch (*m_at) {
        case '{':
        case '[': {
            const char open = *m_at++;
            if (!(open == '{' ? handler.start_object(unknownSize) : handler.start_array(unknownSize))) {
                return false;
            }
            skipWhitespace();
            if (m_at != m_end && *m_at == (open == '{' ? '}' : ']')) {
                ++m_at;
                if (!close(handler, open)) {
                    return false;
                }
                break;
            }
            m_open.push_back(open);
            if (open == '{' && !keyAndColon(handler)) {
                return false;
            }
            continue;
        }
        case '"':
            if (!string() || !handler.string(m_text)) {
                return false;
            }
            break;
        case 't':
            if (!literal("true") || !handler.boolean(true)) {
                return false;
            }
            break;
        case 'f':
            if (!literal("false") || !handler.boolean(false)) {
                return false;
            }
            break;
        case 'n':
            if (!literal("null") || !handler.null()) {
                return false;
            }
            break;
        default:
            if (!number(handler)) {
                return false;
            }
            break;
        }
        // A value ended: close what it ends, or go on to the next element or member.
        for (;;) {
            skipWhitespace();
            if (m_open.empty()) {
                return m_at == m_end;
            }
            if (m_at == m_end) {
                return false;
            }
            const bool inObject = m_open.back() == '{';
            if (*m_at == ',') {
                ++m_at;
                if (inObject && !keyAndColon(handler)) {
                    return false;
                }
                break;
            }
            if (*m_at != (inObject ? '}' : ']')) {
                return false;
            }
            ++m_at;
            const char open = m_open.back();
            m_open.pop_back();
            if (!close(handler, open)) {
                return false;
            }
        }
    }
}

} // namespace tavrin
