/*
 * Translates the engine's window calls into QWidget calls on the host window, which it holds
 * through a QPointer and does not own. Full screen, maximized and minimized share hasState and
 * setState, while the task bar and frame settings share setFlagKeepingVisibility. Closing goes
 * straight to the window until a close handler is first set, and through a WindowCloseGuard from
 * then on.
 */
#include "host/HostWindowManagement.h"

#include "host/WindowCloseGuard.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

namespace tavrin {

HostWindowManagement::HostWindowManagement(QWidget* window)
    : m_window(window) {}

void HostWindowManagement::ensureInitialized() {
    if (m_window) {
        // Asking for the id creates the native window if there is none yet; the value itself is
        // not needed.
        m_window->winId();
    }
}

void HostWindowManagement::waitUntilReadyToShow(std::function<void()> ready) {
    if (!m_window) {
        return;
    }
    // Always answered from the event loop, never inside the caller, and dropped if the window goes first.
    QWidget* window = m_window.data();
    QTimer::singleShot(0, window, [window, ready = std::move(ready)] {
        // Gives the callback a native window to work with even if ensureInitialized was not called
        // before.
        window->winId();
        ready();
    });
}

bool HostWindowManagement::hasState(Qt::WindowState state) const {
    return m_window && m_window->windowState().testFlag(state);
}

void HostWindowManagement::setState(Qt::WindowState state, bool on) {
    // The XOR is correct only because the state is known to differ here. It flips one bit and
    // keeps the rest: leaving full screen from maximized plus full screen, 2 | 4 = 6, gives 6 ^ 4
    // = 2, so the window stays maximized.
    if (m_window && hasState(state) != on) {
        m_window->setWindowState(m_window->windowState() ^ state);
    }
}

bool HostWindowManagement::isFullScreen() const {
    return hasState(Qt::WindowFullScreen);
}

void HostWindowManagement::setFullScreen(bool fullScreen) {
    setState(Qt::WindowFullScreen, fullScreen);
}

bool HostWindowManagement::isMaximized() const {
    return hasState(Qt::WindowMaximized);
}

void HostWindowManagement::unmaximize() {
    setState(Qt::WindowMaximized, false);
}

bool HostWindowManagement::isMinimized() const {
    return hasState(Qt::WindowMinimized);
}

void HostWindowManagement::restore() {
    setState(Qt::WindowMinimized, false);
}

QSize HostWindowManagement::size() const {
    // Without a window this is the invalid size -1 by -1, whereas position answers 0, 0, which a
    // real window can also have.
    return m_window ? m_window->size() : QSize();
}

void HostWindowManagement::setSize(const QSize& size) {
    if (m_window) {
        m_window->resize(size);
    }
}

QPoint HostWindowManagement::position() const {
    return m_window ? m_window->pos() : QPoint();
}

void HostWindowManagement::setPosition(const QPoint& topLeft) {
    if (m_window) {
        m_window->move(topLeft);
    }
}

bool HostWindowManagement::platformAllowsTranslucency() {
    // X11 without a compositing manager (Xvfb, plain window managers) shows see-through pixels as black, and
    // the offscreen platform has nothing behind the window: keep those opaque.
    static const QStringList translucentPlatforms{QStringLiteral("windows"), QStringLiteral("wayland"),
                                                  QStringLiteral("cocoa")};
    return translucentPlatforms.contains(QGuiApplication::platformName());
}

void HostWindowManagement::setBackgroundColor(const QColor& color) {
    if (!m_window) {
        return;
    }
    // Alpha 255 is opaque and 254 or less asks for see-through. An opaque colour is applied on
    // every platform and clears the translucency attribute left by an earlier call.
    const bool seeThrough = color.alpha() < 255;
    if (seeThrough && !platformAllowsTranslucency()) {
        // The window keeps its opaque default rather than turning black.
        return;
    }
    m_window->setAttribute(Qt::WA_TranslucentBackground, seeThrough);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, color);
    m_window->setPalette(palette);
}

void HostWindowManagement::setFlagKeepingVisibility(Qt::WindowType flag, bool on) {
    // An unchanged flag returns early, which spares a visible window a needless hide and show.
    if (!m_window || m_window->windowFlags().testFlag(flag) == on) {
        return;
    }
    // Changing window flags hides a visible window; bring it back as it was.
    const bool visible = m_window->isVisible();
    m_window->setWindowFlag(flag, on);
    if (visible) {
        m_window->show();
    }
}

void HostWindowManagement::setSkipTaskbar(bool skip) {
    setFlagKeepingVisibility(Qt::Tool, skip);
}

void HostWindowManagement::setFrameless(bool frameless) {
    setFlagKeepingVisibility(Qt::FramelessWindowHint, frameless);
}

void HostWindowManagement::setCloseRequestHandler(std::function<void()> handler) {
    if (!m_window) {
        return;
    }
    // The guard is created once, as the window's child, and later calls just replace its handler.
    // An empty handler leaves the guard in place but lets close requests through.
    if (!m_closeGuard) {
        m_closeGuard = new WindowCloseGuard(*m_window);
    }
    m_closeGuard->setHandler(std::move(handler));
}

void HostWindowManagement::close() {
    // While a handler is set, a plain close would be refused by the guard like a request from the
    // user, so the guard has to be told to let this one pass.
    if (m_closeGuard) {
        m_closeGuard->closeAnyway();
    } else if (m_window) {
        m_window->close();
    }
}

void HostWindowManagement::setTitle(const QString& title) {
    if (m_window) {
        m_window->setWindowTitle(title);
    }
}

void HostWindowManagement::show() {
    if (m_window) {
        m_window->show();
    }
}

void HostWindowManagement::focus() {
    if (!m_window) {
        return;
    }
    // Raising changes the stacking order, activating asks for keyboard input, and the focus passes
    // on to the root view through the window's focus proxy.
    m_window->raise();
    m_window->activateWindow();
    m_window->setFocus();
}

} // namespace tavrin
