/*
 * Sets the window up once the window manager reports it ready, then shows and focuses it.
 * Preparation first returns the window to its normal state, then either covers a display or
 * centres the window, and last sets its colour, taskbar entry and title.
 */
#include "app/main/WindowPreparer.h"

namespace tavrin {

WindowPreparer::WindowPreparer(engine::WindowManagement& window, const engine::ScreenInformation* screens,
                               WindowOptions options)
    : m_window(window)
    , m_screens(screens)
    , m_options(std::move(options)) {}

void WindowPreparer::start() {
    // The callback captures this object, which therefore has to live until the window is ready.
    m_window.waitUntilReadyToShow([this] {
        prepare();
        m_window.show();
        m_window.focus();
    });
}

void WindowPreparer::prepare() {
    // Special states are left first, so that the size and position set below apply to a normal
    // window.
    if (m_window.isFullScreen()) {
        m_window.setFullScreen(false);
    }
    if (m_window.isMaximized()) {
        m_window.unmaximize();
    }
    if (m_window.isMinimized()) {
        m_window.restore();
    }
    if (m_options.kiosk) {
        coverPrimaryDisplay();
    } else {
        // Sized before it is placed, because the centring reads the size back from the window.
        m_window.setSize(m_options.size);
        if (m_screens != nullptr) {
            m_window.setPosition(
                centredOrigin(m_window.size(), m_screens->displays(), m_screens->cursorPosition()));
        }
    }
    m_window.setBackgroundColor(m_options.background);
    m_window.setSkipTaskbar(m_options.skipTaskbar);
    m_window.setTitle(m_options.title);
}

// Placed on the display first, so the platform makes it full screen there, and given the display's size, so
// it covers it also where nothing honours the full-screen request (an X server without window manager).
void WindowPreparer::coverPrimaryDisplay() {
    m_window.setFrameless(true);
    const engine::DisplayInfo* display =
        m_screens != nullptr ? primaryDisplay(m_screens->displays()) : nullptr;
    // With no display known, the placement is skipped and full screen is still requested.
    if (display != nullptr) {
        m_window.setPosition(display->geometry.topLeft());
        m_window.setSize(display->geometry.size());
    }
    m_window.setFullScreen(true);
}

// Falls back to the first display when none is marked primary, and to null for an empty list.
const engine::DisplayInfo* WindowPreparer::primaryDisplay(const QList<engine::DisplayInfo>& displays) {
    for (const auto& display : displays) {
        if (display.primary) {
            return &display;
        }
    }
    return displays.isEmpty() ? nullptr : &displays.first();
}

// Centres on the display under the cursor, else on the primary one, else returns the origin. For a
// visible area of 1920 by 1040 at (0, 40) and a window of 1280 by 720, the result is (320, 200). A
// window larger than the area gets a negative offset and overhangs on both sides.
QPoint WindowPreparer::centredOrigin(const QSize& windowSize, const QList<engine::DisplayInfo>& displays,
                                     const QPoint& cursor) {
    const engine::DisplayInfo* chosen = nullptr;
    for (const auto& display : displays) {
        if (display.geometry.contains(cursor)) {
            chosen = &display;
            break;
        }
    }
    if (chosen == nullptr) {
        chosen = primaryDisplay(displays);
    }
    if (chosen == nullptr) {
        return {0, 0};
    }
    const QRect area = chosen->visibleArea.isValid() ? chosen->visibleArea : chosen->geometry;
    return {area.x() + (area.width() - windowSize.width()) / 2,
            area.y() + (area.height() - windowSize.height()) / 2};
}

} // namespace tavrin
