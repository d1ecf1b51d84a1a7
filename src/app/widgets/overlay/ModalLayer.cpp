/*
 * Covers the window with a tinted backdrop and places one dialog's panel on it. The dialog becomes
 * a child of the layer, so deleting the layer deletes the dialog unless it is moved out first.
 * Size and position are asked of the dialog again at every relayout.
 */
#include "app/widgets/overlay/ModalLayer.h"

#include "app/widgets/overlay/OverlayDialog.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavrin {

ModalLayer::ModalLayer(OverlayDialog* dialog, QWidget* parent)
    : QWidget(parent)
    , m_dialog(dialog) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    dialog->setParent(this);
    dialog->show();
}

void ModalLayer::relayout() {
    const QMargins insets = m_dialog->insets();
    const QSize available(qMax(0, width() - insets.left() - insets.right()),
                          qMax(0, height() - insets.top() - insets.bottom()));
    // With the default insets a 1000 by 600 window leaves 920 by 552, and a 400 by 300 panel is
    // then centred at (300, 150).
    const QSize panel = m_dialog->panelSize(size()).boundedTo(available);
    const QPoint centred((width() - panel.width()) / 2, (height() - panel.height()) / 2);
    m_dialog->setGeometry(QRect(m_dialog->panelPosition(size(), panel).value_or(centred), panel));
}

void ModalLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_dialog->barrierColor());
    if (const auto shadow = m_dialog->panelShadow()) {
        p.setRenderHint(QPainter::Antialiasing);
        paintShadow(p, QRectF(m_dialog->geometry()), shadow->radius, shadow->spec);
    }
}

void ModalLayer::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Presses that the panel leaves unaccepted also travel up to here, so the position decides.
    if (!m_dialog->geometry().contains(event->position().toPoint())) {
        emit m_dialog->barrierTapped();
    }
}

} // namespace tavrin
