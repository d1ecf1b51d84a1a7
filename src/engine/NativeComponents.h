#pragma once

// The native components the host registers for the UI program. They carry plain Qt value types so the UI
// program never touches the host's window directly.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

namespace tavrin::engine {

class NativeComponent {
public:
    virtual ~NativeComponent() = default;
};

// The sound names AudioPlayback understands.
inline constexpr const char* kClickSound = "click";
inline constexpr const char* kAlertSound = "alert";

// Plays short system sounds; failures are swallowed by the implementation.
class AudioPlayback : public NativeComponent {
public:
    virtual void play(const QString& soundName) = 0;
};

struct DisplayInfo {
    QString name;
    QRect geometry;    // whole display, logical pixels
    QRect visibleArea; // display minus task bars and docks
    bool primary = false;
};

class ScreenInformation : public NativeComponent {
public:
    virtual QList<DisplayInfo> displays() const = 0;
    virtual QPoint cursorPosition() const = 0;
};

// The kiosk window as the UI program sees it.
class WindowManagement : public NativeComponent {
public:
    virtual void ensureInitialized() = 0;
    // Calls ready once the native window exists and can be configured.
    virtual void waitUntilReadyToShow(std::function<void()> ready) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isMaximized() const = 0;
    virtual void unmaximize() = 0;
    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;
    virtual QSize size() const = 0;
    virtual void setSize(const QSize& size) = 0;
    virtual QPoint position() const = 0;
    virtual void setPosition(const QPoint& topLeft) = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    // Without the platform's frame and title bar (the kiosk session).
    virtual void setFrameless(bool frameless) = 0;
    // While a handler is set, a request to close the window (a keyboard shortcut, the window manager, the
    // task bar) leaves it open and calls the handler, from the event loop; an empty handler lets requests
    // close it.
    virtual void setCloseRequestHandler(std::function<void()> handler) = 0;
    // Closes the window whatever the handler: the way out once the handler has agreed.
    virtual void close() = 0;
};

} // namespace tavrin::engine
