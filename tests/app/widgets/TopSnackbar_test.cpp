/*
 * Tests the banners that appear at the top of a window: how long they live, how they stack, and
 * which touches they take. Lifetimes run on a manual clock, so a test steps to the exact
 * millisecond at which a banner leaves. A button filling the whole window lies underneath and
 * serves as a detector: any click that gets past a banner, or past the short hold after one,
 * raises its count.
 */
#include "ManualScheduler.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/overlay/TouchGuard.h"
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
        // The window owns the button and deletes it, so the raw pointer is never freed here.
        below = new QPushButton("below", &window);
        below->setGeometry(0, 0, 1280, 800);
        window.show();
    }
    QList<QWidget*> banners() { return OverlayHost::of(&window)->banners(); }

    // Declared before the window, so the manual clock is in place first and outlasts every widget
    // in it.
    test::ScopedManualScheduler clock;
    QWidget window;
    QPushButton* below = nullptr;
};

TEST_F(TopSnackbarTest, EachBannerLivesTwoSecondsFromItsOwnCall) {
    TopSnackbarBar* first = CustomTopSnackbar::show(&window, QColor(0xFFD32F2F), "Ürün bulunamadı: 123");
    EXPECT_EQ(first->icon(), icons::infoOutline);
    // A margin of 4 on each side: 1280 - 8 = 1272.
    EXPECT_EQ(first->geometry(), QRect(4, 4, 1272, first->height()));
    clock->advance(500ms);
    TopSnackbarBar* second = CustomTopSnackbar::show(
        &window, QColor(0xFF388E3C), "Ayarlar başarıyla kaydedildi.", icons::checkCircleOutline);
    // The newer one covers the older one at the same place.
    EXPECT_EQ(banners(), (QList<QWidget*>{first, second}));
    // childAt returns the deepest widget at the point, which may be a part of the banner, hence
    // the ancestor check.
    QWidget* hit = window.childAt(QPoint(640, 20));
    EXPECT_TRUE(hit == second || second->isAncestorOf(hit));
    // The first was shown at 0 and ends at 2000; the second was shown at 500 and ends at 2500.
    // This step reaches 2000, the next 2499, and the last one 2500.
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
    // Shown at 1000, so it lives until 3000, while the closed banner's time would have been up at
    // 2000.
    later = CustomTopSnackbar::show(&window, QColor(0xFFF57C00), "ikinci");
    clock->advance(1000ms); // the first banner's timer fires here and must not touch the second
    EXPECT_EQ(banners(), QList<QWidget*>{later});
}

TEST_F(TopSnackbarTest, OnlyTheBarTakesTouches) {
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
    TopSnackbarBar* bar = CustomTopSnackbar::show(&window, QColor(0xFFEF4444), "Hata");
    // Clicks go to the native window, so Qt itself picks the widget under the point; a click sent
    // straight to a widget would skip the very thing tested.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(640, 400));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(640, bar->y() + bar->height() / 2));
    EXPECT_EQ(clicks, 1);
}

// A finger aimed at the banner's × that lands just after the banner left (its time was up, or a first tap
// closed it) must not press what lies below; a moment later that place works again.
TEST_F(TopSnackbarTest, ATapJustAfterTheBannerLeftDoesNotReachWhatWasBelow) {
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
    struct Case {
        const char* how;
        bool byTimer;
    };
    for (const Case& c : {Case{"time up", true}, Case{"closed by a first tap", false}}) {
        SCOPED_TRACE(c.how);
        clicks = 0;
        TopSnackbarBar* bar = CustomTopSnackbar::show(&window, QColor(0xFFD32F2F), "Ürün bulunamadı: 1");
        // Worked out while the banner still exists; the later clicks need this point after it has
        // left.
        const QPoint onClose = bar->closeButton()->mapTo(&window, bar->closeButton()->rect().center());
        if (c.byTimer) {
            clock->advance(CustomTopSnackbar::kLifetime);
        } else {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onClose);
        }
        ASSERT_TRUE(banners().isEmpty());
        // No time has passed on the clock since the banner left, so the place is still held.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onClose);
        EXPECT_EQ(clicks, 0);

        // A press that began there ends there, however long it is held.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, onClose);
        // The hold runs out while the button is down. The release must still not count as a click,
        // because the press never reached the button below.
        clock->advance(TouchGuard::kHold);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, onClose);
        EXPECT_EQ(clicks, 0);

        // Delivers pending deleteLater deletions by hand, so that widgets on their way out are
        // gone before the next click tests the place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onClose);
        EXPECT_EQ(clicks, 1) << "the place works again";
        // Away from where the banner was, nothing was ever held back.
        clicks = 0;
        CustomTopSnackbar::show(&window, QColor(0xFFD32F2F), "ikinci");
        clock->advance(CustomTopSnackbar::kLifetime);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(640, 400));
        EXPECT_EQ(clicks, 1);
        // Uses up the hold left by the second banner, so the next case starts with none.
        clock->advance(TouchGuard::kHold);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TopSnackbarTest, StaysAboveDialogsAndOutlivesTheDialogThatShowedIt) {
    auto* dialog = new OverlayDialog;
    dialog->setMinimumSize(300, 200);
    dialog->open(&window);
    // The dialog is passed as the place to show from, yet the banner must belong to the window, or
    // it would vanish with the dialog on the next line.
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
    // QRect::right() is the last column inside the button, so the extra 1 makes this the true
    // distance of 20 to the bar's edge.
    EXPECT_EQ(longBar->width() - close.right() - 1, 20);
}

} // namespace
} // namespace tavrin
