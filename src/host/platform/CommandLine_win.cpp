#include "host/platform/CommandLine.h"
#include "host/platform/Utf16ToUtf8.h"

#include <cwchar>

// windows.h must come before the other system headers.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace tavrin::host {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");

std::vector<std::string> entryArguments(int, char**) {
    // argv is in the ANSI code page on Windows; the wide command line keeps every character.
    int count = 0;
    wchar_t** wideArguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wideArguments == nullptr) {
        return {};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        const std::u16string_view text(reinterpret_cast<const char16_t*>(wideArguments[i]),
                                       std::wcslen(wideArguments[i]));
        arguments.push_back(utf16ToUtf8(text));
    }
    ::LocalFree(wideArguments);
    return arguments;
}

} // namespace tavrin::host
