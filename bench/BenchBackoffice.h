#pragma once

// Shared by the synchronization benchmarks: a generated catalogue served by a tavrin-backoffice child
// process on loopback, and a meter of the UI thread's event-loop stalls.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace tavrin::bench {

// Records the worst lateness of a 10 ms timer while it runs.
class StallMeter {
public:
    StallMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 late = m_clock.restart() - kTickMs;
            m_worstMs = std::max(m_worstMs, late);
        });
    }
    void start() {
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 worstMs() const { return m_worstMs; }

private:
    static constexpr int kTickMs = 10;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worstMs = 0;
};

// `products` products of company 1 written by tavrin-catalog-gen in `tools` to `file`, then served by a
// tavrin-backoffice child; its base address, or empty (with a line on stderr) when that failed. The child
// is stopped by its owner through `backoffice`.
inline QString startBackoffice(QProcess& backoffice, const QString& tools, const QString& file,
                               int products) {
    QProcess gen;
    gen.start(tools + "/tavrin-catalog-gen", {"--count", QString::number(products), "--out", file});
    if (!gen.waitForFinished(600000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
        std::fprintf(stderr, "cannot generate the catalogue with %s/tavrin-catalog-gen\n", qPrintable(tools));
        return {};
    }
    backoffice.start(tools + "/tavrin-backoffice", {"--catalog", file});
    if (!backoffice.waitForStarted() || !backoffice.waitForReadyRead(120000)) {
        std::fprintf(stderr, "the back office did not start\n");
        return {};
    }
    return QString::fromUtf8(backoffice.readLine()).trimmed();
}

} // namespace tavrin::bench
