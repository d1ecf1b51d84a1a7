#pragma once

#include <QString>

class QWidget;

namespace tavrin::test {

// Lays out and renders a widget (and its children) into a PNG file; returns false when writing failed.
bool renderWidgetToPng(QWidget& widget, const QString& path);

// Where screenshots of a test run go: $TAVRIN_SCREENSHOT_DIR, else <build>/screenshots.
QString screenshotDir();

} // namespace tavrin::test
