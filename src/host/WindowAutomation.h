#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tavrin {

// Start-up hooks for scripts and tests, read from the environment when the host starts:
//   TAVRIN_SCREENSHOT=<file>   about 1.5 s after the window is first shown, write a PNG of it to <file> and
//                              print "Screenshot: <file>" to stdout; the kiosk keeps running.
//   TAVRIN_EXIT_AFTER_MS=<ms>  end the event loop <ms> milliseconds after the window is first shown (exit
//                              code 0), also in a kiosk session, whose window refuses to close.
class WindowAutomation final : public QObject {
    Q_OBJECT
public:
    // Installs the hooks on the window when either variable is set; the window owns them.
    static void installFromEnvironment(QWidget& window);

    static constexpr int kScreenshotDelayMs = 1500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowAutomation(QWidget& window, QString screenshotPath, int exitAfterMs);
    void onFirstShow();
    void writeScreenshot() const;

    QWidget& m_window;
    QString m_screenshotPath;
    int m_exitAfterMs = -1;
};

} // namespace tavrin
