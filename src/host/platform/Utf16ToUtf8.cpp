/*
 * Decodes UTF-16 into code points, joining surrogate pairs, and appends them as UTF-8; the first
 * unpaired surrogate discards the whole result.
 */
#include "host/platform/Utf16ToUtf8.h"

#include "core/utils/AppendUtf8.h"

namespace tavrin::host {
namespace {

constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kLowSurrogateLast = 0xDFFF;

bool isHighSurrogate(char32_t unit) {
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

} // namespace

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // One unit needs at most three UTF-8 bytes, and a pair needs four for its two units, so the
    // string does not grow again.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (isLowSurrogate(unit)) {
            return {};
        }
        if (isHighSurrogate(unit)) {
            if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) {
                return {};
            }
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - kHighSurrogateFirst) << 10) + (text[i + 1] - kLowSurrogateFirst);
            ++i;
        }
        appendUtf8(out, unit);
    }
    return out;
}

} // namespace tavrin::host
