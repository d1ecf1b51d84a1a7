#include "core/utils/BarcodeScannerListener.h"

#include "core/state/Scheduler.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tavrin {

BarcodeScannerListener::BarcodeScannerListener(std::function<void(QString)> onBarcode, QObject* parent)
    : QObject(parent)
    , m_onBarcode(std::move(onBarcode)) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_installed = true;
    }
}

BarcodeScannerListener::~BarcodeScannerListener() {
    release();
}

void BarcodeScannerListener::release() {
    if (m_installed) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeEventFilter(this);
        }
        m_installed = false;
    }
}

bool BarcodeScannerListener::eventFilter(QObject* watched, QEvent* event) {
    // A key press reaches the focused window first and is then forwarded, as the same event, to the focused
    // control and its parents. Watching windows only sees every key exactly once, before any control.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        return handleKeyEvent(static_cast<const QKeyEvent&>(*event));
    }
    return false;
}

bool BarcodeScannerListener::handleKeyEvent(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) {
        return false;
    }
    const qint64 now = Scheduler::instance().nowMs();
    if (m_lastKeyDownMs && now - *m_lastKeyDownMs > kGapLimitMs) {
        m_buffer.clear();
    }
    m_lastKeyDownMs = now;

    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        const QString barcode = m_buffer.trimmed();
        m_buffer.clear();
        if (barcode.isEmpty()) {
            return false;
        }
        m_onBarcode(barcode);
        return true;
    }
    // Printable characters only: control characters (Tab, Escape, Backspace, Delete) and keys without text
    // add nothing.
    const QString text = event.text();
    if (!text.isEmpty() && text.front().unicode() >= 32 && text.front().isPrint()) {
        m_buffer += text;
    }
    return false;
}

} // namespace tavrin
