/*
 * Renders a widget to a PNG without putting a window on the screen, and picks the folder for such
 * pictures.
 */
#include "WidgetPng.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

namespace tavrin::test {

bool renderWidgetToPng(QWidget& widget, const QString& path) {
    widget.ensurePolished();
    if (!widget.isVisible()) {
        // The attribute has to be set before show(), which still runs layout but then opens no
        // window on the desktop.
        widget.setAttribute(Qt::WA_DontShowOnScreen, true);
        widget.show();
    }
    QApplication::processEvents();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QPixmap pixmap = widget.grab();
    return pixmap.save(path, "PNG");
}

QString screenshotDir() {
    const QString fromEnv = qEnvironmentVariable("TAVRIN_SCREENSHOT_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(TAVRIN_TEST_BINARY_DIR "/screenshots") : fromEnv;
}

} // namespace tavrin::test
