/*
 * Checks the product card and its countdown bar by building real widgets off screen and reading
 * back their texts, sizes, colours and pixels. Tests describe a product, hand it to the fixture's
 * card(), which lays it out at a chosen width, and then look up parts by object name. The fixture
 * holds the picture loader and a counter of reset requests that its cards share. Layout tests
 * sweep widths on both sides of the point where the card changes its arrangement, and picture
 * tests fetch from a local server and wait for the frame to leave its loading state.
 */
#include "LayoutBounds.h"
#include "PictureServer.h"
#include "app/features/scanner/view/widgets/CountdownBar.h"
#include "app/features/scanner/view/widgets/ElidedTextLabel.h"
#include "app/features/scanner/view/widgets/FittingLabel.h"
#include "app/features/scanner/view/widgets/InfoBadge.h"
#include "app/features/scanner/view/widgets/PictureFrame.h"
#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "app/theme/FontLoader.h"
#include "core/services/ProductImageLoader.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

// Barcode, price 12.5 and currency "TL" are fixed, so a test that is about the price or the
// currency builds its ProductLookupResult itself.
ProductLookupResult product(QString name, QString unit, std::vector<AltBirimDisplayInfo> units,
                            std::optional<QString> imageUrl = std::nullopt) {
    return ProductLookupResult(std::move(name), "8690000000011", 12.5, "TL", std::move(unit),
                               std::move(imageUrl), std::move(units));
}

class ProductCardTest : public ::testing::Test {
protected:
    void SetUp() override { FontLoader::loadEmbeddedFonts(); }

    // Builds a card, shows it without a window on screen and gives it the height its layout wants.
    // The size is set twice because the arrangement depends on the width and is settled only after
    // the first resize and a round of events. The card refers to the fixture's loader and counter,
    // so it must not outlive the test.
    std::unique_ptr<ProductCardWidget> card(ProductLookupResult p, int remaining = 5, int total = 8,
                                            int width = 820) {
        auto widget = std::make_unique<ProductCardWidget>(
            std::move(p), remaining, total, [this] { ++resets; }, loader);
        // A height-for-width of 0 or less means the card has no answer yet; 500 then serves as a
        // first height until the second resize below.
        widget->resize(width, widget->heightForWidth(width) > 0 ? widget->heightForWidth(width) : 500);
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->show();
        QCoreApplication::processEvents();
        // As a parent layout does once the card has chosen its layout for the width: its height follows.
        widget->resize(width, widget->heightForWidth(width));
        QCoreApplication::processEvents();
        return widget;
    }
    // Gives null when no descendant has both the name and the type T, which the tests also use to
    // prove that a part was not created.
    template <typename T = QWidget> T* child(QWidget& parent, const char* name) {
        return parent.findChild<T*>(QString::fromLatin1(name));
    }

    // Declared before the loader, whose initialiser takes its path; it is also destroyed after the
    // loader.
    QTemporaryDir cacheDir;
    ProductImageLoader loader{cacheDir.filePath("images")};
    int resets = 0;
};

// A quarter itself already counts as red: 2 of 8 is 0.25 and red, while 3 of 10 is 0.3 and still
// blue. Out-of-range input is clamped, so 15 of 10 gives 1.0 and -3 of 10 gives 0.0, and a total
// of 0 gives 0.0 instead of a division by zero.
TEST(CountdownBarTest, FractionIsLimitedAndTurnsRedFromAQuarterDown) {
    struct Case {
        int remaining;
        int total;
        double fraction;
        QColor color;
    } cases[] = {
        {10, 10, 1.0, QColor(0xFF0284C7)}, {3, 10, 0.3, QColor(0xFF0284C7)},
        {2, 8, 0.25, QColor(0xFFEF4444)},  {2, 10, 0.2, QColor(0xFFEF4444)},
        {15, 10, 1.0, QColor(0xFF0284C7)}, {-3, 10, 0.0, QColor(0xFFEF4444)},
        {3, 0, 0.0, QColor(0xFFEF4444)},
    };
    CountdownBar bar(28);
    for (const Case& c : cases) {
        bar.setCountdown(c.remaining, c.total);
        EXPECT_DOUBLE_EQ(bar.fraction(), c.fraction) << c.remaining << "/" << c.total;
        EXPECT_EQ(bar.fillColor(), c.color) << c.remaining << "/" << c.total;
    }
}

TEST_F(ProductCardTest, CountdownChangesInPlaceAndDisappearsWithoutTimeout) {
    auto w = card(product("Su", "Adet", {}), 3, 10);
    EXPECT_EQ(child<QLabel>(*w, "countdownText")->text(), "(3 sn)");
    EXPECT_TRUE(child(*w, "countdownBar")->isVisible());
    EXPECT_DOUBLE_EQ(child<CountdownBar>(*w, "countdownBar")->fraction(), 0.3);
    // The same card is updated, not rebuilt: 2 of 10 is 0.2, below the quarter, so the bar turns
    // red.
    w->setCountdown(2, 10);
    EXPECT_EQ(child<QLabel>(*w, "countdownText")->text(), "(2 sn)");
    EXPECT_EQ(child<CountdownBar>(*w, "countdownBar")->fillColor(), QColor(0xFFEF4444));

    // A total of 0 means no time-out. The bar still exists but is hidden, and the countdown text
    // is empty; the new-scan button must go on working, as it is then the way to leave the card.
    auto still = card(product("Su", "Adet", {}), 0, 0);
    EXPECT_FALSE(child(*still, "countdownBar")->isVisible());
    EXPECT_TRUE(child<QLabel>(*still, "countdownText")->text().isEmpty());
    QTest::mouseClick(child<QPushButton>(*still, "newScanButton"), Qt::LeftButton);
    EXPECT_EQ(resets, 1);
}

TEST_F(ProductCardTest, BadgesAndAlternateUnitsFollowTheProduct) {
    // With an empty unit and no alternate units the parts are not created at all, so the lookups
    // give null rather than a hidden widget.
    auto plain = card(product("Su", "", {}));
    EXPECT_EQ(child<InfoBadge>(*plain, "barcodeBadge")->text(), "8690000000011");
    EXPECT_FALSE(child(*plain, "unitBadge"));
    EXPECT_FALSE(child(*plain, "altUnitsDivider"));
    EXPECT_FALSE(child(*plain, "altUnitsSection"));
    EXPECT_EQ(child<QLabel>(*plain, "productPrice")->text(), "12.50 ₺");

    // The main price turns "TL" into the lira sign, while the chips keep the currency code as
    // given. 1234.5 becomes "1234.50", with two decimals and no thousands separator.
    auto packs = card(product("Su", "Adet", {{"Koli", 30.0, "TL"}, {"Paket", 1234.5, "USD"}}));
    EXPECT_EQ(child<InfoBadge>(*packs, "unitBadge")->text(), "Birim: Adet");
    ASSERT_TRUE(child(*packs, "altUnitsSection"));
    QStringList chips;
    for (const QWidget* chip : packs->findChildren<QWidget*>("altUnitChip")) {
        chips << chip->accessibleName();
    }
    EXPECT_EQ(chips, QStringList({"Koli: 30.00 TL", "Paket: 1234.50 USD"})) << "codes as stored, no grouping";
}

// A card given a width never needs more, down to the narrowest centre of the kiosk screen: a long unit name
// or alternate unit ends in "…" inside it, the price tag goes above a price that does not fit beside it, and
// the prices and "Yeni Okutma" stay whole and in view.
TEST_F(ProductCardTest, LongUnitsEndInAnEllipsisInsideTheCardsWidth) {
    const QString longUnit =
        QStringLiteral("Koli içinde yirmi dört adet yarım litrelik cam şişe ambalaj ").repeated(3).trimmed();
    // The card loses 34 px to margins and borders, so 640 leaves 606 and is laid out wide, while
    // 599 leaves 565 and is stacked. The list therefore covers both arrangements.
    for (const int width : {300, 360, 420, 500, 599, 640, 720, 820}) {
        SCOPED_TRACE(width);
        auto w =
            card(product("Su", longUnit, {{longUnit, 30.0, "TL"}, {"Paket", 1234.5, "USD"}}), 5, 8, width);
        EXPECT_LE(w->minimumSizeHint().width(), width);
        // Qt raises a resize below a widget's minimum size to that minimum, so a card that needed
        // more room would show up here as wider than asked.
        EXPECT_EQ(w->width(), width);
        EXPECT_EQ(cutOffWidgets(*w), "");
        auto* unit = child<InfoBadge>(*w, "unitBadge")->findChild<ElidedTextLabel*>();
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->isElided());
        // value(0) gives an empty string when there are no lines, so a label without text fails
        // the check instead of reading out of range.
        EXPECT_TRUE(unit->shownLines().value(0).endsWith(QChar(0x2026)));
        auto* chipName = child<ElidedTextLabel>(*w, "altUnitName");
        ASSERT_NE(chipName, nullptr);
        EXPECT_TRUE(chipName->isElided());
        EXPECT_FALSE(child<InfoBadge>(*w, "barcodeBadge")->findChild<ElidedTextLabel*>()->isElided())
            << "what fits is shown whole";
        for (const char* whole : {"productPrice", "newScanButton"}) {
            QWidget* part = child(*w, whole);
            EXPECT_GE(part->width(), part->sizeHint().width()) << whole << " " << part->width();
        }
    }
}

TEST_F(ProductCardTest, ALargePriceStaysWholeAtEveryWidth) {
    for (const int width : {300, 360, 420, 500, 640, 820}) {
        SCOPED_TRACE(width);
        auto w = card(ProductLookupResult("Bulaşık makinesi", "8690000000011", 1234567.89, "TL", "Adet",
                                          std::nullopt, {}),
                      5, 8, width);
        EXPECT_LE(w->minimumSizeHint().width(), width);
        EXPECT_EQ(w->width(), width);
        EXPECT_EQ(cutOffWidgets(*w), "");
        // Whole at its full size where it fits, drawn smaller where it does not.
        auto* price = child<FittingLabel>(*w, "productPrice");
        ASSERT_NE(price, nullptr);
        // Whether the price fits is taken from the label's own width, so the check needs no table
        // of widths and holds for whatever font is loaded. The full size is 36 px; a smaller one
        // is accepted only where the full-size hint is wider than the label.
        const bool fits = price->width() >= price->sizeHint().width();
        EXPECT_EQ(price->shownPixelSize() == 36, fits) << price->shownPixelSize();
        // Measures the text again at the size the label reports, so that a label claiming to have
        // shrunk while its text still overflows is caught.
        QFont shown = price->font();
        shown.setPixelSize(price->shownPixelSize());
        EXPECT_LE(QFontMetrics(shown).horizontalAdvance(price->text()), price->contentsRect().width());
    }
}

// A missing price and a price of 0.0 must stay apart: the first shows words without a currency
// code, the second an amount such as "0.00 TL". Treating 0.0 as missing, or missing as 0.0, would
// fail one half of this test.
TEST_F(ProductCardTest, AnUnknownPriceSaysSoInPlaceOfTheAmountAndARealZeroStaysZero) {
    auto unknown = card(ProductLookupResult("Su", "8690000000011", std::nullopt, "TL", "Adet", std::nullopt,
                                            {{"Koli", std::nullopt, "TRY"}, {"Paket", 0.0, "TL"}}));
    auto* price = child<QLabel>(*unknown, "productPrice");
    EXPECT_EQ(price->text(), "Fiyat bilgisi yok");
    EXPECT_NE(price->palette().color(QPalette::WindowText), QColor(0xFF059669)) << "not in the price's green";
    QStringList chips;
    for (const QWidget* chip : unknown->findChildren<QWidget*>("altUnitChip")) {
        chips << chip->accessibleName();
    }
    EXPECT_EQ(chips, QStringList({"Koli: Fiyat bilgisi yok", "Paket: 0.00 TL"}));

    auto free = card(ProductLookupResult("Su", "8690000000011", 0.0, "TL", "Adet", std::nullopt, {}));
    EXPECT_EQ(child<QLabel>(*free, "productPrice")->text(), "0.00 ₺");
}

TEST_F(ProductCardTest, NarrowCardStacksTheSmallerPictureAboveTheDetails) {
    auto wide = card(product("Su", "Adet", {}), 5, 8, 820);
    EXPECT_TRUE(wide->isWideLayout());
    EXPECT_EQ(child(*wide, "productPicture")->size(), QSize(200, 200));

    // 600 of inner width is the turning point: card width = inner + 2 x 15 margin + 2 x 2 border.
    auto atLimit = card(product("Su", "Adet", {}), 5, 8, 600 + 30 + 4);
    EXPECT_TRUE(atLimit->isWideLayout());
    auto narrow = card(product("Su", "Adet", {}), 5, 8, 599 + 30 + 4);
    EXPECT_FALSE(narrow->isWideLayout());
    QWidget* picture = child(*narrow, "productPicture");
    QWidget* name = child(*narrow, "productName");
    EXPECT_EQ(picture->size(), QSize(180, 180));
    // The picture is 180 px high when stacked, so its lower edge is at y 180 in its own
    // coordinates. Both points are mapped to the card before they are compared, as the two widgets
    // may have different parents.
    EXPECT_GE(name->mapTo(narrow.get(), QPoint()).y(), picture->mapTo(narrow.get(), QPoint(0, 180)).y());
    // 90 is half of the 180 px picture; two pixels of tolerance allow for rounding in the layout.
    const int centre = picture->mapTo(narrow.get(), QPoint(90, 0)).x();
    EXPECT_NEAR(centre, narrow->width() / 2, 2);
}

TEST_F(ProductCardTest, LongNameIsCutAfterTwoLinesWithAnEllipsis) {
    // 18 characters repeated 12 times make 215 after trimming, well beyond what two lines of the
    // card hold.
    const QString longName = QString("Çok uzun ürün adı ").repeated(12).trimmed();
    auto w = card(product(longName, "Adet", {}));
    auto* name = child<ElidedTextLabel>(*w, "productName");
    const QStringList lines = name->shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(name->isElided());
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_EQ(name->height(), 2 * QFontMetrics(name->font()).lineSpacing());

    auto shortName = card(product("Su", "Adet", {}));
    EXPECT_EQ(child<ElidedTextLabel>(*shortName, "productName")->shownLines(), QStringList{"Su"});
}

TEST_F(ProductCardTest, UnloadablePictureEndsInTheFallback) {
    PictureServer pictures;
    auto w = card(product("Su", "Adet", {}, pictures.url("broken.png")));
    auto* frame = child<PictureFrame>(*w, "productPicture");
    // Waits for the end of loading rather than for the fallback, so a wrong outcome fails at the
    // next line at once instead of after 15 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->content() != PictureFrame::Content::loading; }, 15000));
    EXPECT_EQ(frame->content(), PictureFrame::Content::fallback);
}

TEST_F(ProductCardTest, PictureAndItsShadowAreDrawnInsideTheCard) {
    PictureServer pictures;
    auto w = card(product("Su", "Adet", {}, pictures.url("good.png")));
    auto* frame = child<PictureFrame>(*w, "productPicture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->content() == PictureFrame::Content::picture; }, 15000));
    const QImage shot = w->grab().toImage();
    // The middle of the frame shows the middle of the 160 px picture, (80, 80), which lies in the
    // bottle's body (x 55 to 105, y 30 to 140). Its exact blue can be expected there, away from
    // smoothed edges.
    const QPoint bottle = frame->mapTo(w.get(), QPoint(frame->width() / 2, frame->height() / 2));
    EXPECT_EQ(shot.pixelColor(bottle), QColor(0xFF0284C7)) << "the picture itself";
    // White has a lightness of 255, so a value under 250 four pixels below the frame means that
    // something was drawn over the card's white. Twenty pixels to the side the white must be
    // untouched.
    const QPoint belowFrame = frame->mapTo(w.get(), QPoint(frame->width() / 2, frame->height() + 4));
    EXPECT_LT(shot.pixelColor(belowFrame).lightness(), 250) << "a shadow under the frame";
    const QPoint beside = frame->mapTo(w.get(), QPoint(frame->width() + 20, frame->height() / 2));
    EXPECT_EQ(shot.pixelColor(beside), QColor(Qt::white)) << "and only close to it";
}

} // namespace
} // namespace tavrin::test
