/*
 * Takes the mouse and touch input over a rectangle until its hold time has passed and no press is
 * in progress, then deletes itself. The timer sets m_expired and the input events set m_pressed;
 * whichever changes last lets finishIfIdle() end the guard.
 */
#include "app/widgets/overlay/TouchGuard.h"

#include "core/state/Scheduler.h"

#include <QEvent>
#include <QPointer>

namespace tavrin {

TouchGuard::TouchGuard(QRect area, std::chrono::milliseconds hold, QWidget* window)
    : QWidget(window) {
    setObjectName(QStringLiteral("touchGuard"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(area);
    // The timer is not cancelled on destruction, so the callback checks that the guard still
    // exists.
    const QPointer<TouchGuard> self(this);
    Scheduler::instance().singleShot(hold, [self] {
        if (self) {
            self->m_expired = true;
            self->finishIfIdle();
        }
    });
}

bool TouchGuard::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_pressed = true;
        event->accept();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_pressed = false;
        event->accept();
        finishIfIdle();
        return true;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

// With a hold of 500 ms, a press at 450 ms and a release at 700 ms, the timer finds the press and
// leaves the removal to the release.
void TouchGuard::finishIfIdle() {
    if (m_expired && !m_pressed) {
        hide();
        deleteLater();
    }
}

} // namespace tavrin
