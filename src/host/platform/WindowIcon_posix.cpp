#include "host/platform/WindowIcon.h"

namespace tavrin::host {

// Desktop environments take the icon from the application's desktop entry.
void applyAppIcon(std::uintptr_t) {}

} // namespace tavrin::host
