// The price-check panels as a shopper sees them: whole (nothing cut, nothing outside its place) and with
// their texts; each is also written to PNG (docs/screenshots holds the reviewed ones).

#include "LayoutBounds.h"
#include "PictureServer.h"
#include "WidgetPng.h"
#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"
#include "app/features/scanner/view/widgets/PictureFrame.h"
#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "app/features/scanner/view/widgets/ScannerIdleWidget.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "core/services/ProductImageLoader.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

// The panel centred on the kiosk's screen background, as the centre area shows it.
class Stage : public QWidget {
public:
    // The layout makes the panel a child of the stage, so the stage deletes it. With margins of 24
    // on each side, a stage 900 wide leaves the panel 852 px and one of 560 leaves it 512.
    Stage(QWidget* panel, QSize size) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, AppTheme::lightTheme().scaffoldBackground);
        setPalette(p);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(panel, 0, Qt::AlignCenter);
        resize(size);
    }
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { FontLoader::loadEmbeddedFonts(); }

    // Takes over the panel: it is deleted with the stage when this returns, so callers pass a
    // fresh one and keep no pointer to it. The checks run before the PNG is written but do not
    // stop it, so a failing panel can still be looked at.
    void shoot(QWidget* panel, QSize size, const QString& name, const QStringList& texts) {
        SCOPED_TRACE(name.toStdString());
        Stage stage(panel, size);
        stage.setAttribute(Qt::WA_DontShowOnScreen);
        stage.show();
        // A picture arrives asynchronously, and drawing earlier would catch the loading state.
        // Panels without a picture frame skip the wait.
        if (auto* frame = panel->findChild<PictureFrame*>()) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return frame->content() != PictureFrame::Content::loading; }, 15000));
        }
        // The whole stage is checked for cut-off parts, so a panel reaching beyond its place
        // counts too; the texts are looked for in the panel alone.
        EXPECT_EQ(cutOffWidgets(stage), "");
        EXPECT_EQ(textsNotShown(*panel, texts), "");
        EXPECT_TRUE(renderWidgetToPng(stage, screenshotDir() + "/" + name + ".png"));
    }
    // A full card: a name too long for one line, a picture and three alternate units with prices
    // of different lengths.
    ProductLookupResult richProduct() {
        return ProductLookupResult(
            "Organik Tam Buğday Ekmeği Dilimli 500 g Taş Fırın Ekstra Lifli Aile Boyu", "8690526012345", 42.5,
            "TL", "Adet", pictures.url("good.png"),
            {{"Koli (12)", 480.0, "TL"}, {"Paket (6)", 246.9, "TL"}, {"Palet", 9600, "TL"}});
    }

    // Lives as long as the fixture, so the server is still up for each shot the test takes.
    PictureServer pictures;
    QTemporaryDir cacheDir;
    ProductImageLoader loader{cacheDir.filePath("images")};
};

TEST_F(ScreenshotTest, PanelsAreWholeWithTheirTexts) {
    const QString notFoundText = QStringLiteral("Bu barkoda ait ürün sistemde kayıtlı değil");
    shoot(new ScannerIdleWidget({}), {900, 620}, "scanner_idle",
          {"Lütfen Barkodu Okutunuz", "Ürün barkodunu okuyucuya tutun veya manuel tuşlayın",
           "Kamera ile Tara"});
    // The name is listed by its beginning, since the end of a long name may be replaced by an
    // ellipsis. A unit's name, with its colon and space, and its price are separate entries.
    const QStringList rich{"Organik Tam Buğday Ekmeği",
                           "8690526012345",
                           "Birim: Adet",
                           "FİYAT",
                           "42.50 ₺",
                           "Yeni Okutma",
                           "Koli (12): ",
                           "480.00 TL",
                           "DİĞER BİRİMLER / PAKET FİYATLARI"};
    shoot(new ProductCardWidget(richProduct(), 6, 8, {}, loader), {900, 620}, "product_card_wide",
          rich + QStringList{"(6 sn)"});
    // 512 px are left for this card, less than the 634 it needs for the wide arrangement, so the
    // picture goes above the details. 2 of 8 seconds is exactly a quarter, which also shows the
    // red countdown.
    shoot(new ProductCardWidget(richProduct(), 2, 8, {}, loader), {560, 900}, "product_card_narrow",
          rich + QStringList{"(2 sn)"});
    // The sparse card: no picture address, no unit, no alternate units and, with 0 of 0 seconds,
    // no countdown. The frame has to leave its loading state here as well and say that there is no
    // picture.
    shoot(new ProductCardWidget(
              ProductLookupResult("Çay 1 kg (Koli)", "SHARED1", 30, "usd", "", std::nullopt, {}), 0, 0, {},
              loader),
          {900, 520}, "product_card_no_picture", {"Çay 1 kg (Koli)", "SHARED1", "Görsel Yok", "Yeni Okutma"});
    shoot(new NotFoundCardWidget(QStringLiteral("8690000999999"), {}), {900, 620}, "not_found_card",
          {"Ürün Bulunamadı", "8690000999999", notFoundText, "Tekrar Dene"});
    // One alternate unit has no price and the other a real 0.0, so the picture shows both forms
    // side by side.
    shoot(new ProductCardWidget(
              ProductLookupResult("Organik Tam Buğday Ekmeği 500 g", "8690526012345", std::nullopt, "TL",
                                  "Adet", pictures.url("good.png"),
                                  {{"Koli (12)", std::nullopt, "TL"}, {"Paket (6)", 0.0, "TL"}}),
              6, 8, {}, loader),
          {900, 620}, "product_card_unknown_price", {"Fiyat bilgisi yok", "Paket (6): ", "0.00 TL"});
    // The two notices use the same card as a barcode that was not found. The barcode and the retry
    // button have to stay in view whichever notice is shown.
    shoot(new NotFoundCardWidget(QStringLiteral("8690000999999"), {},
                                 NotFoundCardWidget::Notice::catalogueLoading),
          {900, 620}, "not_found_catalogue_loading", {"8690000999999", "Tekrar Dene"});
    shoot(new NotFoundCardWidget(QStringLiteral("8690000999999"), {}, NotFoundCardWidget::Notice::readFailed),
          {900, 620}, "lookup_failed_card", {"8690000999999", "Tekrar Dene"});
}

} // namespace
} // namespace tavrin::test
