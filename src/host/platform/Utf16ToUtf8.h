#pragma once

#include <string>
#include <string_view>

namespace tavrin::host {

// Converts UTF-16 text to UTF-8. Text holding invalid UTF-16 (a lone or reversed surrogate) yields an empty
// string, so a damaged argument is dropped to nothing rather than passed on half-decoded.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace tavrin::host
