#pragma once

// Text styles and small builders shared by the parts of the settings dialog.

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/theme/ThemeData.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace tavrin {

class SettingsStyle {
public:
    static TextStyle headingStyle() { return {17, QFont::Bold, AppTheme::palette().slate900}; }
    static TextStyle bodyStyle() { return {14, QFont::Normal, AppTheme::palette().slate500}; }
    static TextStyle rowTitleStyle() { return {16, QFont::DemiBold, AppTheme::palette().slate900}; }

    // A section heading of the dialog's column.
    static QLabel* heading(const QString& text, const QString& objectName, QWidget* parent = nullptr);
    // A line of explanation or status, wrapping when long.
    static QLabel* bodyLine(const QString& text, const QString& objectName, QWidget* parent = nullptr);
    // A one-unit horizontal rule.
    static QWidget* divider(QWidget* parent = nullptr);
};

} // namespace tavrin
