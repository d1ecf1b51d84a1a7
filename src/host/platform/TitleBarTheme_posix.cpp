#include "host/platform/TitleBarTheme.h"

namespace tavrin::host {

// Title bars belong to the window manager here; there is nothing to read or set.
std::optional<std::uint32_t> readAppsUseLightTheme() {
    return std::nullopt;
}

void setDarkTitleBar(std::uintptr_t, bool) {}

bool isThemeChangeMessage(const void*) {
    return false;
}

} // namespace tavrin::host
