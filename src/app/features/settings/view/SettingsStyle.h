#pragma once

// Colours and small builders shared by the parts of the settings dialog.

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/theme/ThemeData.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace tavrin {

namespace settingsColors {
// Beside the price-check colours (scannerColors): the settings' own tints.
inline const QColor accentTile{0xFFE0F2FE};
inline const QColor text{0xFF334155};
inline const QColor muted{0xFF64748B};
inline const QColor chipFill{0xFFF1F5F9};
} // namespace settingsColors

class SettingsStyle {
public:
    static TextStyle headingStyle() { return {17, QFont::Bold, scannerColors::dark}; }
    static TextStyle bodyStyle() { return {14, QFont::Normal, settingsColors::muted}; }
    static TextStyle rowTitleStyle() { return {16, QFont::DemiBold, scannerColors::dark}; }

    // A section heading of the dialog's column.
    static QLabel* heading(const QString& text, const QString& objectName, QWidget* parent = nullptr);
    // A line of explanation or status, wrapping when long.
    static QLabel* bodyLine(const QString& text, const QString& objectName, QWidget* parent = nullptr);
    // A one-unit horizontal rule.
    static QWidget* divider(QWidget* parent = nullptr);
};

} // namespace tavrin
