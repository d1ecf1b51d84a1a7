#include "core/services/ReplyBody.h"

namespace tavrin {

bool ReplyBody::nestsTooDeep(const QByteArray& body) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : body) {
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
                return true;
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
    return false;
}

ReplyBody::Decoded ReplyBody::read(const QByteArray& body) {
    Decoded decoded;
    if (nestsTooDeep(body)) {
        decoded.tooDeep = true;
        return decoded;
    }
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
    return QString::fromUtf8(body.left(kLoggedBytes)) + QStringLiteral("… (%1 bayt)").arg(body.size());
}

} // namespace tavrin
