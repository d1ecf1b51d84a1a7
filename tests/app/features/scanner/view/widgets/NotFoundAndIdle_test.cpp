/*
 * Checks the card shown when a scan gives no product, and the idle screen with its camera button.
 * Widgets are built directly with a lambda that counts clicks, then their children are looked up
 * by object name and compared or clicked. Two tests measure geometry instead: whether a long
 * scanned text stays inside the card, and how far apart wrapped lines stand.
 */
#include "app/features/scanner/view/widgets/CameraScannerDialog.h"
#include "app/features/scanner/view/widgets/ElidedTextLabel.h"
#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"
#include "app/features/scanner/view/widgets/ScannerIdleWidget.h"
#include "app/theme/FontLoader.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

TEST(NotFoundCardTest, BarcodeChipOnlyForAGivenBarcodeAndRetryRunsTheAction) {
    int retries = 0;
    NotFoundCardWidget withBarcode(QStringLiteral("8690001"), [&] { ++retries; });
    auto* text = withBarcode.findChild<ElidedTextLabel*>("notFoundBarcodeText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "8690001");
    // QFont tells what was asked for and QFontInfo what the system matched; either one being fixed
    // pitch is enough, so the test does not depend on the installed fonts.
    EXPECT_TRUE(text->font().fixedPitch() || QFontInfo(text->font()).fixedPitch());
    QTest::mouseClick(withBarcode.findChild<QPushButton*>("retryButton"), Qt::LeftButton);
    EXPECT_EQ(retries, 1);

    // A missing barcode and an empty one must act alike: no chip is created at all, and the
    // explanation still speaks of synchronizing.
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>("")}) {
        NotFoundCardWidget without(none, {});
        EXPECT_FALSE(without.findChild<QWidget*>("notFoundBarcode"));
        EXPECT_TRUE(without.findChild<QLabel*>("notFoundExplanation")->text().contains("senkronize"));
        QTest::mouseClick(without.findChild<QPushButton*>("retryButton"),
                          Qt::LeftButton); // no action: nothing
    }
}

TEST(NotFoundCardTest, ALongScannedTextEndsInAnEllipsisInsideTheCard) {
    const QString scanned = QStringLiteral("HTTPS://ORNEK.COM.TR/KAMPANYA/KUPON/1234567890ABCDEFGHIJ");
    for (const int width : {320, 420, 500}) {
        SCOPED_TRACE(width);
        NotFoundCardWidget card(scanned, {});
        // The long text must not widen the card's minimum; otherwise a layout could not shrink the
        // card to 320.
        EXPECT_LE(card.minimumSizeHint().width(), width);
        card.resize(width, card.heightForWidth(width));
        // Lets show() run the layout and deliver its events without putting a window on the
        // screen; the positions below are not settled before that.
        card.setAttribute(Qt::WA_DontShowOnScreen);
        card.show();
        QCoreApplication::processEvents();
        QWidget* chip = card.findChild<QWidget*>("notFoundBarcode");
        // The chip's position is relative to its parent, so it is mapped to the card before the
        // two rectangles are compared.
        EXPECT_TRUE(card.rect().contains(QRect(chip->mapTo(&card, QPoint()), chip->size())));
        auto* text = card.findChild<ElidedTextLabel*>("notFoundBarcodeText");
        EXPECT_TRUE(text->isElided());
        // U+2026 is the ellipsis character. value(0) gives an empty string if no line was laid
        // out, so the check fails instead of crashing.
        EXPECT_TRUE(text->shownLines().value(0).endsWith(QChar(0x2026)));
    }
}

TEST(NotFoundCardTest, EachNoticeHasItsHeadingAndExplanation) {
    using Notice = NotFoundCardWidget::Notice;
    // The first two notices share a heading, so only the explanation tells them apart. The first
    // and third explanations are fragments, which is why the check uses contains().
    const struct {
        Notice notice;
        const char* heading;
        const char* explanation;
    } cases[] = {
        {Notice::notInCatalogue, "Ürün Bulunamadı", "sistemde kayıtlı değil"},
        {Notice::catalogueLoading, "Ürün Bulunamadı",
         "Ürün kataloğu yükleniyor, lütfen biraz sonra tekrar deneyin."},
        {Notice::readFailed, "Ürün Bilgisi Okunamadı", "okunurken bir hata oluştu"},
    };
    for (const auto& c : cases) {
        int retries = 0;
        NotFoundCardWidget card(
            QStringLiteral("8690001"), [&] { ++retries; }, c.notice);
        EXPECT_EQ(card.findChild<QLabel*>("notFoundHeading")->text(), QString::fromUtf8(c.heading));
        EXPECT_TRUE(
            card.findChild<QLabel*>("notFoundExplanation")->text().contains(QString::fromUtf8(c.explanation)))
            << c.heading;
        EXPECT_EQ(card.findChild<ElidedTextLabel*>("notFoundBarcodeText")->text(), "8690001");
        QTest::mouseClick(card.findChild<QPushButton*>("retryButton"), Qt::LeftButton);
        EXPECT_EQ(retries, 1);
    }
}

// Lines stand 1.4 times the text's size apart in the explanation (Qt's own "140%" counts from the font's line
// spacing and made 2.0), and 1.5 times in the camera dialog's text.
TEST(NotFoundCardTest, TheExplanationAndTheCameraTextKeepTheirLineHeights) {
    // The measured heights depend on the font, so the embedded ones are loaded before any label
    // exists.
    FontLoader::loadEmbeddedFonts();
    NotFoundCardWidget card(QStringLiteral("8690001"), [] {});
    auto* explanation = card.findChild<QLabel*>("notFoundExplanation");
    ASSERT_NE(explanation, nullptr);
    // Wide enough for one line; then as narrow as the card makes it, where it wraps.
    EXPECT_NEAR(explanation->heightForWidth(4000), 1.4 * 14, 1.0);
    // The number of lines is not known, so it is estimated by rounding the height over 19.6. Three
    // lines of 59 in total give 59 / 3 = 19.7, which passes; at a spacing of 28 they make 84,
    // which rounds to 4 lines of 21 and fails.
    const int wrapped = explanation->heightForWidth(300);
    EXPECT_NEAR(wrapped / std::round(wrapped / (1.4 * 14)), 1.4 * 14, 1.0);

    QWidget window;
    window.resize(1280, 800);
    CameraScannerDialog::open(&window);
    auto* message = window.findChild<QLabel*>("cameraScannerMessage");
    ASSERT_NE(message, nullptr);
    // Three lines of 1.5 * 16 = 24 make 72; the tolerance allows one pixel a line.
    EXPECT_NEAR(message->heightForWidth(4000), 3 * 1.5 * 16, 3.0)
        << "two sentences and the empty line between";
}

TEST(ScannerIdleTest, CameraButtonRunsTheAction) {
    int taps = 0;
    ScannerIdleWidget idle([&] { ++taps; });
    auto* camera = idle.findChild<QPushButton*>("cameraButton");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->text(), "Kamera ile Tara");
    QTest::mouseClick(camera, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace tavrin::test
