#include "host/platform/TitleBarTheme.h"

// windows.h must come before the other system headers.
// clang-format off
#include <windows.h>
#include <dwmapi.h>
// clang-format on

#include <cwchar>

namespace tavrin::host {
namespace {

constexpr const wchar_t* kThemeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kAppsUseLightThemeValue = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;

} // namespace

std::optional<std::uint32_t> readAppsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kAppsUseLightThemeValue,
                                          RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

void setDarkTitleBar(std::uintptr_t nativeWindow, bool dark) {
    const BOOL enable = dark ? TRUE : FALSE;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(nativeWindow), kImmersiveDarkModeAttribute, &enable,
                            sizeof(enable));
}

bool isThemeChangeMessage(const void* nativeMessage) {
    const MSG* message = static_cast<const MSG*>(nativeMessage);
    if (message->message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        return true;
    }
    // Switching between light and dark apps is announced as a settings change of "ImmersiveColorSet".
    return message->message == WM_SETTINGCHANGE && message->lParam != 0 &&
           std::wcscmp(reinterpret_cast<const wchar_t*>(message->lParam), L"ImmersiveColorSet") == 0;
}

} // namespace tavrin::host
