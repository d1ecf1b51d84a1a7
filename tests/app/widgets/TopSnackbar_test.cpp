#include "ManualScheduler.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using namespace std::chrono_literals;

class TopSnackbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        window.resize(1280, 800);
        below = new QPushButton("below", &window);
        below->setGeometry(0, 0, 1280, 800);
        window.show();
    }
    QList<QWidget*> banners() { return OverlayHost::of(&window)->banners(); }

    test::ScopedManualScheduler clock;
    QWidget window;
    QPushButton* below = nullptr;
};

TEST_F(TopSnackbarTest, EachBannerLivesTwoSecondsFromItsOwnCall) {
    TopSnackbarBar* first = CustomTopSnackbar::show(&window, QColor(0xFFD32F2F), "Ürün bulunamadı: 123");
    EXPECT_EQ(first->icon(), icons::infoOutline);
    EXPECT_EQ(first->geometry(), QRect(4, 4, 1272, first->height()));
    clock->advance(500ms);
    TopSnackbarBar* second = CustomTopSnackbar::show(
        &window, QColor(0xFF388E3C), "Ayarlar başarıyla kaydedildi.", icons::checkCircleOutline);
    // The newer one covers the older one at the same place.
    EXPECT_EQ(banners(), (QList<QWidget*>{first, second}));
    QWidget* hit = window.childAt(QPoint(640, 20));
    EXPECT_TRUE(hit == second || second->isAncestorOf(hit));
    clock->advance(1500ms);
    EXPECT_EQ(banners(), QList<QWidget*>{second});
    clock->advance(499ms);
    EXPECT_EQ(banners().size(), 1);
    clock->advance(1ms);
    EXPECT_TRUE(banners().isEmpty());
}

TEST_F(TopSnackbarTest, CloseButtonRemovesAtOnceAndTheTimerThenDoesNothing) {
    CustomTopSnackbar::show(&window, QColor(0xFFF57C00), "Lütfen bir barkod tuşlayınız.");
    TopSnackbarBar* later = nullptr;
    clock->advance(1000ms);
    QTest::mouseClick(banners()[0]->findChild<IconButton*>("topSnackbarClose"), Qt::LeftButton);
    EXPECT_TRUE(banners().isEmpty());
    later = CustomTopSnackbar::show(&window, QColor(0xFFF57C00), "ikinci");
    clock->advance(1000ms); // the first banner's timer fires here and must not touch the second
    EXPECT_EQ(banners(), QList<QWidget*>{later});
}

TEST_F(TopSnackbarTest, OnlyTheBarTakesTouches) {
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
    TopSnackbarBar* bar = CustomTopSnackbar::show(&window, QColor(0xFFEF4444), "Hata");
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(640, 400));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(640, bar->y() + bar->height() / 2));
    EXPECT_EQ(clicks, 1);
}

TEST_F(TopSnackbarTest, StaysAboveDialogsAndOutlivesTheDialogThatShowedIt) {
    auto* dialog = new OverlayDialog;
    dialog->setMinimumSize(300, 200);
    dialog->open(&window);
    TopSnackbarBar* bar = CustomTopSnackbar::show(dialog, QColor(0xFF388E3C), "Kaydedildi");
    dialog->close();
    auto* another = new OverlayDialog;
    another->setMinimumSize(300, 200);
    another->open(&window);
    // A dialog opened later still goes under the banner.
    QWidget* top = window.childAt(QPoint(20, bar->y() + bar->height() / 2));
    EXPECT_TRUE(top == bar || bar->isAncestorOf(top));
    clock->advance(CustomTopSnackbar::kLifetime);
    EXPECT_TRUE(banners().isEmpty());
    another->close();
}

TEST_F(TopSnackbarTest, LongMessageWrapsWithTheCloseButtonAtTheRight) {
    TopSnackbarBar* shortBar = CustomTopSnackbar::show(&window, QColor(0xFFD32F2F), "Kısa");
    TopSnackbarBar* longBar =
        CustomTopSnackbar::show(&window, QColor(0xFFD32F2F), QString("Çok uzun bir ileti ").repeated(12));
    EXPECT_GT(longBar->height(), shortBar->height());
    const QRect close = longBar->closeButton()->geometry();
    EXPECT_EQ(longBar->width() - close.right() - 1, 20);
}

} // namespace
} // namespace tavrin
