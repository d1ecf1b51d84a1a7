#include "host/platform/DisplayScale.h"

#include <shellscalingapi.h>
#include <windows.h>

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
