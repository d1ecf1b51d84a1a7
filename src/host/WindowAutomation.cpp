/*
 * Takes a screenshot of the window and ends the event loop on timers that start when the window is
 * first shown. installFromEnvironment reads the settings and creates the object; an event filter
 * waits for the show event, removes itself and starts the timers that were asked for.
 */
#include "host/WindowAutomation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace tavrin {

WindowAutomation::WindowAutomation(QWidget& window, QString screenshotPath, int exitAfterMs)
    : QObject(&window)
    , m_window(window)
    , m_screenshotPath(std::move(screenshotPath))
    , m_exitAfterMs(exitAfterMs) {
    window.installEventFilter(this);
}

void WindowAutomation::installFromEnvironment(QWidget& window) {
    const QString screenshotPath = qEnvironmentVariable("TAVRIN_SCREENSHOT");
    bool valid = false;
    const int exitAfterMs = qEnvironmentVariableIntValue("TAVRIN_EXIT_AFTER_MS", &valid);
    if (screenshotPath.isEmpty() && !valid) {
        return;
    }
    // Here -1 means no timed exit, which covers unset, unreadable and negative values. A value of
    // 0 is kept and quits once the event loop gets to it.
    new WindowAutomation(window, screenshotPath, valid && exitAfterMs >= 0 ? exitAfterMs : -1);
}

bool WindowAutomation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Show) {
        // Removed at the first show, so that hiding and showing the window later does not start
        // the timers again.
        m_window.removeEventFilter(this);
        onFirstShow();
    }
    return QObject::eventFilter(watched, event);
}

void WindowAutomation::onFirstShow() {
    if (!m_screenshotPath.isEmpty()) {
        QTimer::singleShot(kScreenshotDelayMs, this, &WindowAutomation::writeScreenshot);
    }
    if (m_exitAfterMs >= 0) {
        QTimer::singleShot(m_exitAfterMs, &m_window, [] { QCoreApplication::quit(); });
    }
}

void WindowAutomation::writeScreenshot() const {
    if (!m_window.grab().save(m_screenshotPath, "PNG")) {
        std::fprintf(stderr, "[WindowAutomation] Cannot write the screenshot to %s\n",
                     qPrintable(m_screenshotPath));
        return;
    }
    std::printf("Screenshot: %s\n", qPrintable(m_screenshotPath));
    std::fflush(stdout);
}

} // namespace tavrin
