// The kiosk screen in each of its states as a shopper sees it: nothing cut, the texts of the state shown;
// each is also written to PNG (docs/screenshots holds the reviewed ones).

#include "LayoutBounds.h"
#include "ScannerViewFixture.h"
#include "WidgetPng.h"
#include "app/features/scanner/view/CrossFadeStack.h"
#include "app/features/scanner/view/widgets/PictureFrame.h"
#include "widgets/PictureServer.h"

#include <QThread>

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;

// Adds a product with long texts, a picture and a second unit to the fixture's two, so that the
// product card is checked with much to fit in.
class ScannerScreenshotTest : public ScannerViewFixture {
protected:
    void SetUp() override {
        ScannerViewFixture::SetUp();
        // Saved before the test opens the screen, as shoot() expects this firma name in every
        // picture.
        awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Gıda Market A.Ş."), 3,
                                          QStringLiteral("Kadıköy Şubesi")));
        // The `%1` in the documents JSON becomes the picture server's address, from which the card
        // loads its picture.
        exec(QStringLiteral(
                 "INSERT INTO sys_items (vexa_id, firmaid, name, unit, barkod, sales_price, fiyatkur, "
                 "documents) VALUES (3, 1, 'Organik Tam Buğday Ekmeği Dilimli 500 g', 'Adet', "
                 "'8690526012345', '42,50', 'TL', '[{\"id\":1,\"url\":\"%1\"}]')")
                 .arg(pictures.url("good.png")));
        // Hangs a second unit on product 3 through item_id, which gives the card its "Koli (12)"
        // line.
        exec("INSERT INTO sys_items_altbirimler (vexa_id, item_id, firmaid, alt_birim, carpan, fiyat_1, "
             "barkod) "
             "VALUES (30, 3, 1, 'Koli (12)', '12', '480', '18690526012345')");
    }
    // Lets the screen settle first, then checks and draws it: an unfinished fade or a loading
    // picture would end up in the PNG.
    void shoot(const QString& name, const QStringList& texts) {
        SCOPED_TRACE(name.toStdString());
        clock->advance(CrossFadeStack::kDuration + CrossFadeStack::kFrame);
        // Just some states contain a picture. It arrives in real time over HTTP, so the manual
        // clock cannot hurry it and the wait is generous.
        if (auto* frame = view->findChild<PictureFrame*>()) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return frame->content() != PictureFrame::Content::loading; }, 15000));
        }
        EXPECT_EQ(cutOffWidgets(*view), "");
        EXPECT_EQ(
            textsNotShown(*view, texts + QStringList{"DAROR ORO", "Tavrin Gıda Market A.Ş.", "09:05:07"}),
            "");
        EXPECT_TRUE(renderWidgetToPng(*view, screenshotDir() + "/" + name + ".png"));
    }

    // A member and not a local of SetUp(), because the address stored in the database must still
    // answer when the card is shown.
    PictureServer pictures;
};

TEST_F(ScannerScreenshotTest, EachStateShowsItsContentWhole) {
    open({1280, 800});
    shoot("scanner_screen_1280_idle",
          {"Lütfen Barkodu Okutunuz", "Kamera ile Tara", "Sayısal / PIN", "Barkod giriniz"});
    awaitTask(cache->saveIsTestMode(true));
    view->refreshHeader();
    view->resize(900, 800);
    shoot("scanner_screen_900_idle",
          {"Lütfen Barkodu Okutunuz", "TEST MODU (DB)", "Kamera", "PIN / Sayısal Klavye", "Harfli Q Klavye"});

    // The lookup waits behind other work on the lookups' connection, so the searching content stays while
    // it is drawn.
    view->resize(1280, 800);
    // These 800 ms are real time, within which the scan is typed, the fade advanced and the
    // searching content drawn.
    auto busy = db->runLookup([](Executor&) { QThread::msleep(800); });
    scan("8690526012345");
    shoot("scanner_screen_searching", {"Ürün Sorgulanıyor...", "8690526012345"});
    waitFor(ScannerStatus::found);
    // The price stored as "42,50" with the currency "TL" is shown as "42.50 ₺".
    shoot("scanner_screen_product",
          {"Organik Tam Buğday Ekmeği Dilimli 500 g", "42.50 ₺", "Koli (12): ", "Yeni Okutma"});

    const size_t before = seen.size();
    scan("8690000999999");
    waitFor(ScannerStatus::notFound, before);
    shoot("scanner_screen_not_found", {"Ürün Bulunamadı", "8690000999999", "Tekrar Dene"});
}

} // namespace
} // namespace tavrin::test
