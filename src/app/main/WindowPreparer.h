#pragma once

#include "engine/NativeComponents.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

namespace tavrin {

// Fixed options the kiosk window is given at start-up.
struct WindowOptions {
    QSize size{1280, 800};
    QColor background{0, 0, 0, 0};
    bool skipTaskbar = false;
    QString title = QStringLiteral("Vexa Daror Oro Kiosk");
    // The kiosk session: full screen on the primary display, without frame, instead of the sized window.
    bool kiosk = false;
};

// Brings the window to a known state through the window-management component: a normal window of the kiosk's
// size, centred on the display under the pointer (in a kiosk session: full screen on the primary display
// without frame), titled, then shown and focused.
class WindowPreparer {
public:
    WindowPreparer(engine::WindowManagement& window, const engine::ScreenInformation* screens,
                   WindowOptions options = {});

    // Starts the preparation; it completes when the window reports it is ready, not before this returns.
    void start();

    // Top-left corner that centres a window of the given size in the visible area of the display that holds
    // the pointer, or of the primary display when none does.
    static QPoint centredOrigin(const QSize& windowSize, const QList<engine::DisplayInfo>& displays,
                                const QPoint& cursor);

    // The primary display, else the first; none when there is no display.
    static const engine::DisplayInfo* primaryDisplay(const QList<engine::DisplayInfo>& displays);

private:
    void prepare();
    void coverPrimaryDisplay();

    engine::WindowManagement& m_window;
    const engine::ScreenInformation* m_screens;
    WindowOptions m_options;
};

} // namespace tavrin
