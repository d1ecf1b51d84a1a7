#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace tavrin::test {

// Collects every Qt debug console line, from any thread, while it lives; one at a time.
class DebugLineCapture {
public:
    DebugLineCapture();
    ~DebugLineCapture();
    DebugLineCapture(const DebugLineCapture&) = delete;
    DebugLineCapture& operator=(const DebugLineCapture&) = delete;

    QStringList lines() const;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace tavrin::test
