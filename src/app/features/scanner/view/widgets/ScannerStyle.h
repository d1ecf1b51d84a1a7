#pragma once

// Fonts and small builders shared by the price-check panels (their colours: AppTheme::palette()).

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace tavrin {

class ElidedTextLabel;

namespace scannerIcons {
inline constexpr char16_t barcodeReader = icons::qrCodeScanner;
inline constexpr char16_t qrCode = 0xef6b;
inline constexpr char16_t scale = 0xeb5f;
inline constexpr char16_t sadFace = 0xe811;
inline constexpr char16_t sync = icons::sync;
inline constexpr char16_t errorOutline = icons::errorOutline;
inline constexpr char16_t refresh = icons::refresh;
inline constexpr char16_t camera = 0xe3b0;
inline constexpr char16_t box = icons::inventory; // inventory_2
inline constexpr char16_t arrowBack = icons::arrowBack;
} // namespace scannerIcons

class ScannerStyle {
public:
    // The colour with its alpha replaced by `opacity` (0..1).
    static QColor faded(const QColor& color, qreal opacity);
    static QString css(const QColor& color); // rgba(...) for style sheets

    // A plain-text label in `style`.
    static QLabel* label(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
    // One line at `style` that ends in "…" when it is given less width than it needs, and asks for little:
    // a long unit name or scanned text never widens the card it is in.
    static ElidedTextLabel* elidedLine(const QString& text, const TextStyle& style,
                                       QWidget* parent = nullptr);
    static QLabel* iconLabel(char16_t codePoint, int pixelSize, const QColor& color,
                             QWidget* parent = nullptr);
    static QIcon glyphIcon(char16_t codePoint, int pixelSize, const QColor& color);
    static QFont monospace(int pixelSize, int weight);
    // A plain-text label in the fixed-width font at `style`'s size, weight and colour: scanned barcodes.
    static QLabel* monospaceLabel(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
    // A push button with a glyph icon before its text, styled by `styleSheet`; a missing action does nothing.
    static QPushButton* button(const QString& objectName, const QString& text, char16_t icon,
                               const QColor& iconColor, const QString& styleSheet,
                               std::function<void()> onClick);
    // The theme's raised button (primary face, white text, its shadow) with a white glyph icon before its
    // text.
    static QPushButton* raisedButton(const QString& objectName, const QString& text, char16_t icon,
                                     std::function<void()> onClick);
    static void setTextColor(QWidget* widget, const QColor& color);
};

} // namespace tavrin
