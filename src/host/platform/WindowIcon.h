#pragma once

#include <cstdint>

namespace tavrin::host {

// Gives the native window, and its window class, the executable's application icon (title bar, task bar,
// Alt+Tab). A no-op where windows take their icon from elsewhere, and when the executable has no icon.
void applyAppIcon(std::uintptr_t nativeWindow);

} // namespace tavrin::host
