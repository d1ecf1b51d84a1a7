/*
 * Keeps the kiosk's colours in one palette and derives text styles, component shapes and a Qt
 * style sheet from it. lightTheme() reads the palette and returns a fresh ThemeData by value;
 * styleSheet() turns such a value into text through cssColor(), so a colour changed in
 * makePalette() reaches both. The palette and the touch theme are built on first use, then handed
 * out by reference for the rest of the process.
 */
#include "app/theme/AppTheme.h"

namespace tavrin {

namespace {

// The literals go through QColor's QRgb constructor, which ignores the top byte, so changing FF
// here does not make a colour translucent.
Palette makePalette() {
    Palette c;
    c.accent = QColor(0xFF0284C7);
    c.sky100 = QColor(0xFFE0F2FE);
    c.slate900 = QColor(0xFF0F172A);
    c.slate800 = QColor(0xFF1E293B);
    c.slate700 = QColor(0xFF334155);
    c.slate600 = QColor(0xFF475569);
    c.slate500 = QColor(0xFF64748B);
    c.slate400 = QColor(0xFF94A3B8);
    c.slate300 = QColor(0xFFCBD5E1);
    c.slate200 = QColor(0xFFE2E8F0);
    c.slate100 = QColor(0xFFF1F5F9);
    c.slate50 = QColor(0xFFF8FAFC);
    c.grey500 = QColor(0xFF9E9E9E);
    c.grey100 = QColor(0xFFF1F1F1);
    c.red = QColor(0xFFEF4444);
    c.red700 = QColor(0xFFD32F2F);
    c.indigo600 = QColor(0xFF4F46E5);
    c.indigo500 = QColor(0xFF6366F1);
    c.indigo200 = QColor(0xFFC7D2FE);
    c.indigo100 = QColor(0xFFE0E7FF);
    c.indigo50 = QColor(0xFFEEF2FF);
    c.amber = QColor(0xFFD97706);
    c.green = QColor(0xFF059669);
    return c;
}

TextStyle heading(int pixelSize, int weight) {
    return TextStyle{pixelSize, weight, AppTheme::palette().slate900};
}
TextStyle body(int pixelSize) {
    return TextStyle{pixelSize, QFont::Normal, AppTheme::palette().slate600};
}

} // namespace

const Palette& AppTheme::palette() {
    static const Palette palette = makePalette();
    return palette;
}

ThemeData AppTheme::lightTheme() {
    const Palette& c = palette();
    const QColor& kSlate900 = c.slate900;
    const QColor& kSlate600 = c.slate600;
    const QColor& kSlate400 = c.slate400;
    const QColor& kSlate200 = c.slate200;
    const QColor& kSlate100 = c.slate100;
    ThemeData t;
    // Filled by position, so the order must match ColorScheme: each colour is followed by the one
    // drawn on it. This has to come before the input and button themes, which read
    // t.colors.primary.
    t.colors = ColorScheme{
        c.accent,    Qt::white, // primary
        c.indigo600, Qt::black, // secondary
        c.red,       Qt::white, // error
        Qt::white,   kSlate900, // surface
        Qt::white,   Qt::black, // background
    };
    t.scaffoldBackground = kSlate100;
    t.neutralBorder = kSlate200;
    t.text = TextTheme{
        heading(57, QFont::ExtraBold),
        heading(45, QFont::Bold),
        heading(32, QFont::Bold),
        heading(22, QFont::DemiBold),
        body(16),
        body(14),
    };
    // Card rounds the border width up for its margins, so 1.5 takes 2 px from the content on each
    // side.
    t.card = SurfaceShape{Qt::white, 20, 1.5, kSlate200, 0};
    t.dialog = SurfaceShape{Qt::white, 24, 1.5, kSlate200, 6};
    t.input = InputDecorationTheme{
        Qt::white, kSlate100, 16, 1, kSlate200, 2, t.colors.primary, QMargins(20, 18, 20, 18),
        kSlate600, kSlate400};
    t.elevatedButton = ButtonTheme{t.colors.primary,
                                   Qt::white,
                                   kSlate400,
                                   Qt::white,
                                   TextStyle{16, QFont::Bold, Qt::white},
                                   1,
                                   16,
                                   QMargins(24, 16, 24, 16)};
    t.themeAnimationMs = 200;
    return t;
}

// Alpha is written on the 0..255 scale, not 0..1: the accent 0xFF0284C7 becomes
// rgba(2,132,199,255).
QString AppTheme::cssColor(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

const TouchTheme& AppTheme::touch() {
    // TouchTheme::light() reads palette(), which is a separate static. It must not call touch()
    // itself, as that would re-enter this initialisation.
    static const TouchTheme theme = TouchTheme::light();
    return theme;
}

QString AppTheme::styleSheet(const ThemeData& t) {
    const auto& in = t.input;
    const auto& b = t.elevatedButton;
    QString css;
    // Each arg() fills the lowest-numbered marker left, so the calls must follow the numbering.
    // The two padding values are vertical then horizontal, taken from the top and left margins:
    // 18px 20px in the light theme.
    css += QStringLiteral("QLineEdit { background: %1; border: %2px solid %3; border-radius: %4px;"
                          " padding: %5px %6px; color: %7; selection-background-color: %8; }\n")
               .arg(cssColor(in.fillColor))
               .arg(in.borderWidth)
               .arg(cssColor(in.borderColor))
               .arg(in.cornerRadius)
               .arg(in.contentPadding.top())
               .arg(in.contentPadding.left())
               .arg(cssColor(t.colors.onSurface))
               .arg(cssColor(t.colors.primary));
    // Only the border is replaced on focus, from 1 px to 2 px in the light theme; fill, radius and
    // padding carry over from the rule above.
    css += QStringLiteral("QLineEdit:focus { border: %1px solid %2; }\n")
               .arg(in.focusedBorderWidth)
               .arg(cssColor(in.focusedBorderColor));
    css += QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                          " padding: %4px %5px; font-size: %6px; font-weight: %7; }\n")
               .arg(cssColor(b.background))
               .arg(cssColor(b.foreground))
               .arg(b.cornerRadius)
               .arg(b.padding.top())
               .arg(b.padding.left())
               .arg(b.text.pixelSize)
               .arg(b.text.weight);
    css += QStringLiteral("QPushButton:disabled { background: %1; color: %2; }\n")
               .arg(cssColor(b.disabledBackground))
               .arg(cssColor(b.disabledForeground));
    css += QStringLiteral("QDialog { background: %1; }\n").arg(cssColor(t.dialog.color));
    return css;
}

} // namespace tavrin
