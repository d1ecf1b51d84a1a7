/*
 * Checks the light theme's values, the glyphs of the embedded fonts and, by rendering the root
 * widget to a PNG, that the background colour really reaches the screen. The font tests load the
 * embedded fonts before they build a font or a widget.
 */
#include "WidgetPng.h"
#include "app/main/TavrinApp.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/MaterialIcon.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(AppTheme, LightThemeCarriesTheBrandValues) {
    const ThemeData t = AppTheme::lightTheme();
    // These literals do not fit in an int, so they are unsigned and select QColor's QRgb
    // constructor, which reads red, green and blue and leaves the colour opaque.
    EXPECT_EQ(t.colors.primary, QColor(0xFF0284C7));
    EXPECT_EQ(t.colors.secondary, QColor(0xFF4F46E5));
    EXPECT_EQ(t.colors.error, QColor(0xFFEF4444));
    EXPECT_EQ(t.scaffoldBackground, QColor(0xFFF1F5F9));
    EXPECT_EQ(t.text.displayLarge.weight, QFont::ExtraBold);
    EXPECT_EQ(t.text.bodyMedium.color, QColor(0xFF475569));
    EXPECT_EQ(t.card.cornerRadius, 20);
    EXPECT_EQ(t.dialog.elevation, 6);
    EXPECT_EQ(t.input.contentPadding, QMargins(20, 18, 20, 18));
    EXPECT_EQ(t.elevatedButton.padding, QMargins(24, 16, 24, 16));
}

TEST(EmbeddedFonts, CoverTurkishLettersLiraSignAndIcons) {
    FontLoader::loadEmbeddedFonts();
    QFont text(FontLoader::textFamily());
    // Keeps Qt from borrowing a missing glyph from another font, which would hide a gap in the
    // embedded one.
    text.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics textMetrics(text);
    for (QChar c : QStringLiteral("₺ğşİıöçüĞŞÖÇÜ")) {
        EXPECT_TRUE(textMetrics.inFont(c)) << "missing glyph U+" << std::hex << int(c.unicode());
    }
    const QFontMetrics iconMetrics(MaterialIcon::font(24));
    EXPECT_TRUE(iconMetrics.inFontUcs4(icons::qrCodeScanner));
    EXPECT_TRUE(iconMetrics.inFontUcs4(icons::settings));
}

TEST(EmbeddedFonts, ThemedFrameRendersToPng) {
    FontLoader::loadEmbeddedFonts();
    TavrinApp app;
    app.resize(1280, 800);
    const QString path = test::screenshotDir() + "/themed-frame.png";
    ASSERT_TRUE(test::renderWidgetToPng(app, path));
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(1280, 800));
    // A point close to the corner, expected to show the scaffoldBackground value checked in the
    // first test.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0xFFF1F5F9)); // screen background
}

} // namespace
} // namespace tavrin
