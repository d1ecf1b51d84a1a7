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

void BarcodeScannerListener::reset() {
    m_buffer.clear();
    m_lastKeyDownMs.reset();
    m_atScannerPace = true;
}

bool BarcodeScannerListener::handleKeyEvent(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) {
        return false;
    }
    const Collection collection = m_collection ? m_collection() : Collection::any;
    if (collection == Collection::none) {
        // Not even a part: a code typed into an operator's field must not finish as a barcode later.
        reset();
        return false;
    }
    const qint64 now = Scheduler::instance().nowMs();
    if (m_lastKeyDownMs && now - *m_lastKeyDownMs > kGapLimitMs) {
        m_buffer.clear();
        m_atScannerPace = true;
    }
    if (m_lastKeyDownMs && !m_buffer.isEmpty() && now - *m_lastKeyDownMs > kScannerKeyGapMs) {
        m_atScannerPace = false;
    }
    m_lastKeyDownMs = now;

    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        const QString barcode = m_buffer.trimmed();
        const bool scanned = m_atScannerPace;
        m_buffer.clear();
        m_atScannerPace = true;
        if (barcode.isEmpty() || (collection == Collection::scannerPaceOnly && !scanned)) {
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
