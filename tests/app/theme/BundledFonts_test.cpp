// Every text is drawn with a face embedded in the program, whatever fonts the machine has. tests.cmake runs
// these tests a second time under a font configuration in which the machine's "monospace" and "sans-serif"
// are other faces, and a third time with no machine fonts at all.

#include "app/features/scanner/view/SearchingContent.h"
#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"
#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QRawFont>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The face a font really draws with, told by its 'head' table (dates and checksum differ per file).
QByteArray faceOf(const QFont& font) {
    return QRawFont::fromFont(font).fontTable("head");
}

QByteArray bundledFace(const char* file) {
    const QRawFont raw(QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(file)), 16);
    EXPECT_TRUE(raw.isValid()) << file;
    return raw.fontTable("head");
}

class BundledFonts : public ::testing::Test {
protected:
    void SetUp() override { FontLoader::loadEmbeddedFonts(); }
};

TEST_F(BundledFonts, EachWeightOfTheThemeDrawsWithItsOwnEmbeddedFace) {
    const struct {
        int weight;
        const char* file;
    } cases[] = {
        {QFont::Normal, "NotoSans-Regular"},      {QFont::Medium, "NotoSans-Medium"},
        {QFont::DemiBold, "NotoSans-SemiBold"},   {QFont::Bold, "NotoSans-Bold"},
        {QFont::ExtraBold, "NotoSans-ExtraBold"}, {QFont::Black, "NotoSans-Black"},
    };
    for (const auto& c : cases) {
        const QFont font = TextStyle{20, c.weight, Qt::black}.font();
        EXPECT_EQ(QFontInfo(font).family(), FontLoader::textFamily()) << c.file;
        EXPECT_EQ(faceOf(font), bundledFace(c.file)) << c.file;
    }
    EXPECT_EQ(faceOf(FontLoader::monospace(16, QFont::Normal)), bundledFace("DejaVuSansMono"));
    EXPECT_EQ(faceOf(FontLoader::monospace(16, QFont::Bold)), bundledFace("DejaVuSansMono-Bold"));
}

TEST_F(BundledFonts, ThePriceIsBlackAndScannedBarcodesUseTheEmbeddedMonospace) {
    ProductCardWidget card(ProductLookupResult("Süt", "8690000000011", 12.5, "TL", "Adet", std::nullopt, {}),
                           5, 8, [] {});
    auto* price = card.findChild<QLabel*>(QStringLiteral("productPrice"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(faceOf(price->font()), bundledFace("NotoSans-Black"));
    EXPECT_NE(faceOf(price->font()), bundledFace("NotoSans-Bold"));

    NotFoundCardWidget notFound(QStringLiteral("8690000000099"), [] {});
    auto* chipText = notFound.findChild<QWidget*>(QStringLiteral("notFoundBarcodeText"));
    ASSERT_NE(chipText, nullptr);
    EXPECT_EQ(faceOf(chipText->font()), bundledFace("DejaVuSansMono-Bold"));

    SearchingContent searching(QStringLiteral("8690000000099"));
    auto* searched = searching.findChild<QLabel*>(QStringLiteral("searchingBarcode"));
    ASSERT_NE(searched, nullptr);
    EXPECT_EQ(faceOf(searched->font()), bundledFace("DejaVuSansMono"));
}

TEST_F(BundledFonts, EverySignTheScreensDrawIsInAnEmbeddedFace) {
    // The application's default font, which every label and style sheet starts from, is the embedded one.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), FontLoader::textFamily());
    std::vector<QRawFont> faces;
    for (const QString& file : FontLoader::embeddedFiles()) {
        faces.emplace_back(file, 16);
    }
    for (QChar c : QStringLiteral("₺ğşİıöçüĞŞÖÇÜ…•✓⌫–×")) {
        const bool covered = std::any_of(faces.begin(), faces.end(),
                                         [c](const QRawFont& f) { return f.supportsCharacter(c); });
        EXPECT_TRUE(covered) << "no embedded face draws U+" << std::hex << int(c.unicode());
    }
}

} // namespace
} // namespace tavrin
