/*
 * Combines an application-wide event filter with a single timer, both working on m_lastMoveMs.
 * Movement stores the time and shows the pointer; the due timer either waits again or hides it.
 * While the pointer is hidden no timer runs, until the next movement starts one.
 */
#include "app/main/CursorAutoHide.h"

#include <QCursor>
#include <QGuiApplication>
#include <QInputDevice>
#include <QMouseEvent>

namespace tavrin {

CursorAutoHide::CursorAutoHide(Scheduler& scheduler)
    : m_scheduler(scheduler)
    , m_lastMoveMs(scheduler.nowMs()) {
    QCoreApplication::instance()->installEventFilter(this);
    watchFor(kIdle);
}

CursorAutoHide::~CursorAutoHide() {
    m_scheduler.cancel(m_timer);
    // Qt stacks override cursors, so each one set needs exactly one restore; m_hidden keeps the
    // two paired.
    if (m_hidden) {
        QGuiApplication::restoreOverrideCursor();
    }
}

bool CursorAutoHide::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::TabletMove) {
        const auto* pointer = static_cast<QPointerEvent*>(event);
        // A move without a known device counts as a real movement.
        if (pointer->pointingDevice() == nullptr ||
            pointer->pointingDevice()->type() != QInputDevice::DeviceType::TouchScreen) {
            moved();
        }
    }
    return QObject::eventFilter(watched, event);
}

void CursorAutoHide::moved() {
    m_lastMoveMs = m_scheduler.nowMs();
    if (m_hidden) {
        m_hidden = false;
        QGuiApplication::restoreOverrideCursor();
    }
    if (!m_scheduler.isActive(m_timer)) {
        watchFor(kIdle);
    }
}

// One timer at a time: a movement only notes its time, and the timer, when due, waits on for what is left.
void CursorAutoHide::check() {
    const qint64 still = m_scheduler.nowMs() - m_lastMoveMs;
    // With the last move at 2000 and the timer due at 3000, still is 1000, so it waits 2000 more
    // and hides the pointer at 5000.
    if (still < kIdle.count()) {
        watchFor(std::chrono::milliseconds(kIdle.count() - still));
        return;
    }
    m_hidden = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void CursorAutoHide::watchFor(std::chrono::milliseconds delay) {
    m_timer = m_scheduler.singleShot(delay, [this] { check(); });
}

} // namespace tavrin
