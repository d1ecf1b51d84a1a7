#include "host/platform/WindowIcon.h"
#include "host/resources/ResourceIds.h"

#include <windows.h>

namespace tavrin::host {
namespace {

// Shared icons are owned by the system: nothing to destroy, however often the window is recreated.
HICON loadAppIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TAVRIN_APP_ICON_ID),
                                           IMAGE_ICON, ::GetSystemMetrics(widthMetric),
                                           ::GetSystemMetrics(heightMetric), LR_SHARED));
}

void setIcon(HWND window, int classSlot, WPARAM windowSlot, HICON icon) {
    if (icon == nullptr) {
        return;
    }
    ::SetClassLongPtrW(window, classSlot, reinterpret_cast<LONG_PTR>(icon));
    ::SendMessageW(window, WM_SETICON, windowSlot, reinterpret_cast<LPARAM>(icon));
}

} // namespace

void applyAppIcon(std::uintptr_t nativeWindow) {
    // The toolkit registers its own window class, which does not know the executable's icon id.
    const HWND window = reinterpret_cast<HWND>(nativeWindow);
    setIcon(window, GCLP_HICON, ICON_BIG, loadAppIcon(SM_CXICON, SM_CYICON));
    setIcon(window, GCLP_HICONSM, ICON_SMALL, loadAppIcon(SM_CXSMICON, SM_CYSMICON));
}

} // namespace tavrin::host
