/*
 * Answers each query from Qt's current screens and cursor and keeps nothing between calls, so a
 * changed monitor setup shows at the next call.
 */
#include "host/HostScreenInformation.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tavrin {

QList<engine::DisplayInfo> HostScreenInformation::displays() const {
    QList<engine::DisplayInfo> displays;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        displays.append({screen->name(), screen->geometry(), screen->availableGeometry(), screen == primary});
    }
    return displays;
}

QPoint HostScreenInformation::cursorPosition() const {
    return QCursor::pos();
}

} // namespace tavrin
