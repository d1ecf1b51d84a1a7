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
    const QSize panel = m_dialog->panelSize(size()).boundedTo(available);
    m_dialog->setGeometry(
        QRect(QPoint((width() - panel.width()) / 2, (height() - panel.height()) / 2), panel));
}

void ModalLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_dialog->barrierColor());
}

void ModalLayer::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!m_dialog->geometry().contains(event->position().toPoint())) {
        emit m_dialog->barrierTapped();
    }
}

} // namespace tavrin
