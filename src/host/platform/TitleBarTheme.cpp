/*
 * Turns the light-theme setting into a title bar shade and applies it; without a setting the
 * window is left untouched.
 */
#include "host/platform/TitleBarTheme.h"

namespace tavrin::host {

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme) {
        return std::nullopt;
    }
    return *appsUseLightTheme == 0;
}

void applyTitleBarTheme(std::uintptr_t nativeWindow) {
    if (const auto dark = darkTitleBarFor(readAppsUseLightTheme())) {
        setDarkTitleBar(nativeWindow, *dark);
    }
}

} // namespace tavrin::host
