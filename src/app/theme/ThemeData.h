#pragma once

// The values a theme is made of: colours, text styles and component shapes. Plain data, read by every screen.

#include <QColor>
#include <QFont>
#include <QMargins>

namespace tavrin {

struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor background;
    QColor onBackground;
};

// Every named colour of the screens, in one place: features take their colours from here only.
struct Palette {
    QColor accent;    // sky 600, the primary colour
    QColor sky100;    // a light accent tint (pressed and current entries, the settings icon tile)
    QColor slate900;  // headings
    QColor slate800;  // near-black text of the service pages
    QColor slate700;  // body text of the settings
    QColor slate600;  // slate text
    QColor slate500;  // muted text, grey icons
    QColor slate400;  // grey text and hints
    QColor slate300;  // scroll bar handles
    QColor slate200;  // neutral borders
    QColor slate100;  // screen background, chip fills
    QColor slate50;   // light fills
    QColor grey500;   // the header's company name
    QColor grey100;   // the row detail's name column
    QColor red;       // error red
    QColor red700;    // the not-found notice
    QColor indigo600; // barcode badge, test-mode badge text
    QColor indigo500; // test-mode switch and service pages
    QColor indigo200; // test-mode badge border
    QColor indigo100; // pressed pager
    QColor indigo50;  // test-mode badge fill
    QColor amber;     // unit badge, scanned barcode
    QColor green;     // price
};

struct TextStyle {
    int pixelSize = 14;
    int weight = QFont::Normal; // QFont::Weight value, 100..900
    QColor color;

    QFont font() const;
};

struct TextTheme {
    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle headlineLarge;
    TextStyle titleLarge;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
};

struct SurfaceShape {
    QColor color;
    qreal cornerRadius = 0;
    qreal borderWidth = 0;
    QColor borderColor;
    int elevation = 0;
};

struct InputDecorationTheme {
    QColor fillColor;
    QColor disabledFillColor;
    qreal cornerRadius = 0;
    qreal borderWidth = 0;
    QColor borderColor;
    qreal focusedBorderWidth = 0;
    QColor focusedBorderColor;
    QMargins contentPadding;
    QColor labelColor;
    QColor hintColor;
};

struct ButtonTheme {
    QColor background;
    QColor foreground;
    QColor disabledBackground; // grey, so a disabled button never reads as a lighter live one
    QColor disabledForeground;
    TextStyle text;
    int elevation = 0;
    qreal cornerRadius = 0;
    QMargins padding;
};

struct ThemeData {
    ColorScheme colors;
    QColor scaffoldBackground;
    QColor neutralBorder;
    TextTheme text;
    SurfaceShape card;
    SurfaceShape dialog;
    InputDecorationTheme input;
    ButtonTheme elevatedButton;
    int themeAnimationMs = 0;
};

} // namespace tavrin
