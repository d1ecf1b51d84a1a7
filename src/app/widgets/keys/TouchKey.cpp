#include "app/widgets/keys/TouchKey.h"

#include "app/widgets/keys/RaisedSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTouchEvent>

namespace tavrin {

TouchKey::TouchKey(QString label, Look look, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(std::move(look)) {
    setText(label);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

TouchKey::~TouchKey() {
    if (m_flashTimer != 0) {
        Scheduler::instance().cancel(m_flashTimer);
    }
}

void TouchKey::setLook(Look look) {
    m_look = std::move(look);
    update();
}

void TouchKey::press() {
    flash();
    emit activated();
}

void TouchKey::flash() {
    if (m_flashTimer != 0) {
        Scheduler::instance().cancel(m_flashTimer);
    }
    // Guarded: a key destroyed while another scheduler was installed (a test's manual clock) cancels there.
    m_flashTimer = Scheduler::instance().singleShot(kPressedFlash, [self = QPointer<TouchKey>(this)] {
        if (self) {
            self->m_flashTimer = 0;
            self->update();
        }
    });
    update();
}

void TouchKey::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    // A second tap in quick succession arrives as a double click, which QWidget turns into a press: no key
    // lost.
    if (event->button() == Qt::LeftButton && isDown()) {
        press();
    }
}

bool TouchKey::event(QEvent* event) {
    // Touches are taken directly so two fingers on two keys both count; the mouse is then not synthesised.
    switch (event->type()) {
    case QEvent::TouchBegin:
        setDown(true);
        press();
        event->accept();
        return true;
    case QEvent::TouchUpdate:
        event->accept();
        return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        setDown(false);
        update();
        event->accept();
        return true;
    default:
        return QAbstractButton::event(event);
    }
}

void TouchKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool pressed = showsPressed();
    // Raised keys sink when pressed: the face moves down onto its shadow and darkens.
    const QRectF face = QRectF(rect()).adjusted(1, pressed ? 2 : 0.5, -1, pressed ? -0.5 : -2);
    const ShadowSpec shadow{pressed ? 0.5 : 1.5, pressed ? 1.0 : 2.5, QColor(0, 0, 0, pressed ? 40 : 70)};
    paintRaisedSurface(p, face, m_look.radius, pressed ? m_look.face.darker(118) : m_look.face, shadow);
    p.setPen(m_look.label);
    p.setFont(m_look.font);
    p.drawText(face, Qt::AlignCenter, text());
}

} // namespace tavrin
