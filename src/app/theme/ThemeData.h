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
