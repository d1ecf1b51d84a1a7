/*
 * Routes Qt's process-wide message handler into the live instance's list and puts the previous
 * handler back on destruction. The handler is static, so it finds the instance through g_active.
 */
#include "DebugLineCapture.h"

namespace tavrin::test {

namespace {
DebugLineCapture* g_active = nullptr;
} // namespace

DebugLineCapture::DebugLineCapture() {
    // Set before the handler goes in, so the first message already finds its instance.
    g_active = this;
    m_previous = qInstallMessageHandler(&DebugLineCapture::record);
}

DebugLineCapture::~DebugLineCapture() {
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
}

QStringList DebugLineCapture::lines() const {
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

void DebugLineCapture::record(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (g_active != nullptr) {
        QMutexLocker lock(&g_active->m_mutex);
        g_active->m_lines << message;
    }
}

} // namespace tavrin::test
