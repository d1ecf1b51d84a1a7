/*
 * Measures a reply body on its raw text, so that nesting and value count are bounded before memory
 * is spent on JSON values. read() goes through refusal(), which turns what shapeOf() counts into
 * an answer, and parses only a body within both limits. excerpt() stands apart and only shortens a
 * body for logging.
 */
#include "core/services/ReplyBody.h"

namespace tavrin {

ReplyBody::Shape ReplyBody::shapeOf(const QByteArray& body) {
    Shape shape;
    int depth = 0;
    // A value is the first in its container or follows a comma: counting commas and opening brackets counts
    // every value and member (an empty container counts one too many, which does not matter here).
    qint64 values = 1;
    bool inString = false;
    bool escaped = false;
    for (const char c : body) {
        // Inside a string only its end matters. `escaped` covers just one character, so an escaped
        // quote does not end the string and a bracket after it is not counted.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > kMaxDepth) {
                shape.tooDeep = true;
                return shape;
            }
            [[fallthrough]];
        case ',':
            // For [1,2] the count starts at 1, the bracket makes it 2 and the comma 3: the list
            // and its two values.
            if (++values > kMaxValues) {
                shape.tooManyValues = true;
                return shape;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return shape;
}

std::optional<ReplyBody::Decoded> ReplyBody::refusal(const QByteArray& body) {
    const Shape shape = shapeOf(body);
    if (!shape.tooDeep && !shape.tooManyValues) {
        return std::nullopt;
    }
    Decoded decoded;
    decoded.tooDeep = shape.tooDeep;
    decoded.tooManyValues = shape.tooManyValues;
    return decoded;
}

ReplyBody::Decoded ReplyBody::read(const QByteArray& body) {
    if (auto refused = refusal(body)) {
        return *refused;
    }
    Decoded decoded;
    // The last argument turns exceptions off: bad JSON comes back discarded and leaves `value`
    // empty, while a body of just null still gives a value.
    auto parsed =
        nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (!parsed.is_discarded()) {
        decoded.value = std::move(parsed);
    }
    return decoded;
}

QString ReplyBody::excerpt(const QByteArray& body) {
    if (body.size() <= kLoggedBytes) {
        return QString::fromUtf8(body);
    }
    // A 5000-byte body shows its first 2048 bytes and "… (5000 bayt)". The cut can split a
    // multi-byte character, which then shows as a replacement character.
    return QString::fromUtf8(body.left(kLoggedBytes)) + QStringLiteral("… (%1 bayt)").arg(body.size());
}

} // namespace tavrin
