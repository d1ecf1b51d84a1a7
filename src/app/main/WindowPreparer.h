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
};

// Brings the window to a known state through the window-management component: a normal window of the kiosk's
// size, centred on the display under the pointer, titled, then shown and focused.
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

private:
    void prepare();

    engine::WindowManagement& m_window;
    const engine::ScreenInformation* m_screens;
    WindowOptions m_options;
};

} // namespace tavrin
