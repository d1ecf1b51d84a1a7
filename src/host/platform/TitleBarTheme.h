#pragma once

#include <cstdint>
#include <optional>

namespace tavrin::host {

// Whether the title bar should be dark, from the user's "apps use light theme" value: 0 means dark, any other
// value light; no value (unreadable) means leave the title bar as the system draws it.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

// Reads the user's "apps use light theme" setting; none where the platform has no such setting.
std::optional<std::uint32_t> readAppsUseLightTheme();

// Switches the native window's dark title bar on or off; a no-op where the platform has none.
void setDarkTitleBar(std::uintptr_t nativeWindow, bool dark);

// Whether a native window message (a MSG on Windows) announces a change of the system colours.
bool isThemeChangeMessage(const void* nativeMessage);

// Reads the user's setting and applies it to the window's title bar.
void applyTitleBarTheme(std::uintptr_t nativeWindow);

} // namespace tavrin::host
