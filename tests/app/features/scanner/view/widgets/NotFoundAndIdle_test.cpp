#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"
#include "app/features/scanner/view/widgets/ScannerIdleWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

TEST(NotFoundCardTest, BarcodeChipOnlyForAGivenBarcodeAndRetryRunsTheAction) {
    int retries = 0;
    NotFoundCardWidget withBarcode(QStringLiteral("8690001"), [&] { ++retries; });
    auto* text = withBarcode.findChild<QLabel*>("notFoundBarcodeText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "8690001");
    EXPECT_TRUE(text->font().fixedPitch() || QFontInfo(text->font()).fixedPitch());
    QTest::mouseClick(withBarcode.findChild<QPushButton*>("retryButton"), Qt::LeftButton);
    EXPECT_EQ(retries, 1);

    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>("")}) {
        NotFoundCardWidget without(none, {});
        EXPECT_FALSE(without.findChild<QWidget*>("notFoundBarcode"));
        EXPECT_TRUE(without.findChild<QLabel*>("notFoundExplanation")->text().contains("senkronize"));
        QTest::mouseClick(without.findChild<QPushButton*>("retryButton"),
                          Qt::LeftButton); // no action: nothing
    }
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
