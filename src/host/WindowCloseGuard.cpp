/*
 * Filters the window's events and swallows a close request while a handler is set, unless
 * m_closing marks it as closeAnyway's own.
 */
#include "host/WindowCloseGuard.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace tavrin {

WindowCloseGuard::WindowCloseGuard(QWidget& window)
    : QObject(&window)
    , m_window(window) {
    window.installEventFilter(this);
}

void WindowCloseGuard::closeAnyway() {
    m_closing = true;
    // close delivers its event before it returns, so the flag is needed only around this call.
    m_window.close();
    m_closing = false;
}

bool WindowCloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window || event->type() != QEvent::Close || m_closing || !m_handler) {
        return QObject::eventFilter(watched, event);
    }
    event->ignore();
    QTimer::singleShot(0, this, [this] {
        // The handler may have been cleared between the refused close and this queued call.
        if (m_handler) {
            m_handler();
        }
    });
    return true;
}

} // namespace tavrin
