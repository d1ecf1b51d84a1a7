#include "host/platform/DisplayScale.h"

// windows.h must come before the other system headers.
// clang-format off
#include <windows.h>
#include <shellscalingapi.h>
// clang-format on

namespace tavrin::host {

unsigned monitorDpiAt(int x, int y) {
    const HMONITOR monitor = ::MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitor == nullptr || FAILED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY))) {
        return kDefaultDpi;
    }
    return dpiX;
}

} // namespace tavrin::host
