/*
 * Drives the whole kiosk screen with key events, clicks and resizes and checks what it then shows.
 * Input goes from the window through the cubit to the database, and the states that come back are
 * collected in `seen`, which waitFor() and searches() read. Lookups finish in real time and are
 * waited for, while fades, countdowns and banners move with the manual clock. Where a status can
 * occur twice, a test notes seen.size() before it acts and passes it to waitFor(); otherwise an
 * older state would end the wait at once.
 */
#include "DebugLineCapture.h"
#include "LayoutBounds.h"
#include "ScannerViewFixture.h"
#include "app/features/database_viewer/view/DatabaseViewerView.h"
#include "app/features/scanner/view/CrossFadeStack.h"
#include "app/features/scanner/view/ScannerBottomBar.h"
#include "app/features/scanner/view/ScannerHeader.h"
#include "app/features/scanner/view/SearchingContent.h"
#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"
#include "app/features/scanner/view/widgets/OnScreenKeypad.h"
#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "app/features/settings/view/SettingsDialog.h"
#include "app/features/settings/view/TestModePinDialog.h"
#include "app/widgets/dialogs/KioskInputDialog.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/overlay/WidthAnimator.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/AuthService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <cmath>

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;

// One frame more than the fade lasts, so that advancing by it also covers a last tick that falls
// just after the nominal end.
constexpr auto kFadeDone = CrossFadeStack::kDuration + CrossFadeStack::kFrame;

class ScannerViewTest : public ScannerViewFixture {
protected:
    void click(const QString& name) {
        // Dialogs are children of the window, the screen here.
        auto* button = view->window()->findChild<QAbstractButton*>(name);
        // ASSERT returns from this helper alone: a missing button is recorded as a failure, but
        // the calling test runs on.
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Qt gives a widget the focus only in the active window, so tests that depend on where key
    // events land call this first.
    void activate() {
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // Picks the entry dialogs out of all open ones by type. An empty list therefore does not mean
    // that nothing is open; tests that need that ask the OverlayHost. The list is built anew on
    // each call, and its pointers should not be kept past a submit or a scan, which close the
    // dialog.
    QList<KioskInputDialog*> entryDialogs() {
        QList<KioskInputDialog*> out;
        for (OverlayDialog* d : OverlayHost::of(view.get())->dialogs()) {
            if (auto* entry = qobject_cast<KioskInputDialog*>(d)) {
                out << entry;
            }
        }
        return out;
    }
    // The cast is unchecked, so it holds as long as the host's banners are all TopSnackbarBar.
    QStringList notices() {
        QStringList out;
        for (QWidget* banner : OverlayHost::of(view.get())->banners()) {
            out << static_cast<TopSnackbarBar*>(banner)->message();
        }
        return out;
    }
};

TEST_F(ScannerViewTest, NineHundredWideHasTheBottomBarAndOneMoreTheDockedKeypad) {
    // One screen is resized through these in order, so the border at 900 is crossed in both
    // directions. The last width leaves the keypad docked, which the clicks after the loop need.
    const struct {
        int width;
        bool docked;
    } cases[] = {{900, false}, {901, true}, {600, false}, {1280, true}};
    open();
    for (const auto& c : cases) {
        view->resize(c.width, 800);
        EXPECT_EQ(view->dockedKeypad() != nullptr, c.docked) << c.width;
        EXPECT_EQ(view->bottomBar()->isVisibleTo(view.get()), !c.docked) << c.width;
    }
    // The docked keypad hands what was typed to the search.
    click("keypadKey_2");
    click("keypadKey_2");
    click("keypadKey_2");
    click("keypadKey_submit");
    waitFor(ScannerStatus::found);
    EXPECT_EQ(searches(), QStringList{"222"});
}

// Just over 900 with the letter keys the docked keypad gives up width so the centre keeps what its contents
// need: nothing of the welcome panel, a card or the keypad is cut at any width the screen allows.
TEST_F(ScannerViewTest, NothingIsCutJustOverNineHundredWithTheLetterKeys) {
    open();
    const struct {
        const char* scanned; // nothing: the welcome panel
        ScannerStatus status;
    } contents[] = {
        {nullptr, ScannerStatus::idle}, {"111", ScannerStatus::found}, {"999", ScannerStatus::notFound}};
    for (const auto& content : contents) {
        // The previous content ended at 420, where dockedKeypad() is null. Widening first brings
        // the keypad back before its mode is set.
        view->resize(1280, 800);
        view->dockedKeypad()->setMode(KeypadMode::alphanumeric);
        // The keypad's width is animated after the mode change; this runs the animation to its end
        // so that the measurements see the final width.
        clock->advance(WidthAnimator::kDuration + WidthAnimator::kFrame);
        if (content.scanned != nullptr) {
            const size_t before = seen.size();
            scan(QString::fromLatin1(content.scanned));
            waitFor(content.status, before);
            clock->advance(kFadeDone);
        }
        // The clock stands still during this loop, so the card's countdown cannot bring the
        // welcome panel back between two widths.
        for (const int width : {901, 930, 960, 1000, 1100, 1280, 900, 700, 420}) {
            SCOPED_TRACE(testing::Message()
                         << (content.scanned ? content.scanned : "idle") << " at " << width);
            view->resize(width, 800);
            // Until the layouts settle, as the event loop does before the next frame is painted.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::processEvents();
            }
            QWidget* shown = view->centre()->current();
            ASSERT_NE(shown, nullptr);
            // This is the object name Qt gives the viewport of a scroll area. The viewport is
            // measured rather than the area itself, because scroll bars and frame take their space
            // from the area.
            const QWidget* viewport =
                view->findChild<QWidget*>("centreArea")->findChild<QWidget*>("qt_scrollarea_viewport");
            // Maps the content's right edge into the viewport, so content that is narrow enough
            // but shifted to the right fails too.
            EXPECT_LE(shown->mapTo(viewport, QPoint(shown->width(), 0)).x(), viewport->width())
                << "the content fits the centre's width";
            EXPECT_EQ(cutOffWidgets(*view), "");
        }
    }
}

TEST_F(ScannerViewTest, EntryDialogsSearchTheirValue) {
    // At 900 the bottom bar is shown, and its buttons open the entry dialogs.
    open({900, 800});
    click("bottomNumericButton");
    ASSERT_EQ(entryDialogs().size(), 1);
    EXPECT_EQ(entryDialogs()[0]->mode(), KeypadMode::numeric);

    entryDialogs()[0]->append("111");
    entryDialogs()[0]->submit();
    waitFor(ScannerStatus::found);
    EXPECT_EQ(searches(), QStringList{"111"});
    EXPECT_TRUE(entryDialogs().isEmpty());

    click("bottomLetterButton");
    ASSERT_EQ(entryDialogs().size(), 1);
    EXPECT_EQ(entryDialogs()[0]->mode(), KeypadMode::alphanumeric);
    // The spaces around the value must be gone by the time it is searched: the list below expects
    // "222".
    entryDialogs()[0]->append(" 222 ");
    const size_t before = seen.size();
    entryDialogs()[0]->submit();
    waitFor(ScannerStatus::found, before);
    EXPECT_EQ(searches(), (QStringList{"111", "222"}));
    EXPECT_TRUE(entryDialogs().isEmpty());
}

TEST_F(ScannerViewTest, AScanClosesTheShoppersDialogAndShowsItsResult) {
    open({900, 800});
    activate();
    click("bottomNumericButton");
    ASSERT_EQ(entryDialogs().size(), 1);
    // The field belongs to a dialog that the scan closes. QPointer turns null if the field is
    // deleted, so it can still be examined afterwards.
    const QPointer<QLineEdit> field = entryDialogs()[0]->textField()->editor();
    // Without the focus here the scanned digits could not have landed in the field, and the check
    // that it keeps none would prove nothing.
    ASSERT_TRUE(field->hasFocus());
    scan("111"); // the scanner's pace: no time passes between its keys
    // Checked before waiting for the lookup: the scan itself closes the dialog, not the arrival of
    // the result.
    EXPECT_TRUE(entryDialogs().isEmpty()) << "the result is not hidden behind the dialog";
    EXPECT_TRUE(field.isNull() || field->text().isEmpty()) << "the field keeps no scanned digits";
    waitFor(ScannerStatus::found);
    EXPECT_EQ(searches(), QStringList{"111"});

    click("bottomCameraButton");
    ASSERT_EQ(OverlayHost::of(view.get())->dialogs().size(), 1);
    const size_t before = seen.size();
    scan("222");
    EXPECT_TRUE(OverlayHost::of(view.get())->dialogs().isEmpty());
    waitFor(ScannerStatus::found, before);
    EXPECT_EQ(searches(), (QStringList{"111", "222"}));

    // A person typing on a keyboard is slower than a scanner: the field keeps the typing (with its
    // corrections) and Enter submits what it shows.
    click("bottomNumericButton");
    ASSERT_EQ(entryDialogs().size(), 1);
    // The field goes through 2, 23, 2, 22 and 222. The 150 ms between the keys pass on the manual
    // clock, which is what sets this typing apart from the scan above.
    for (const Qt::Key key : {Qt::Key_2, Qt::Key_3, Qt::Key_Backspace, Qt::Key_2, Qt::Key_2}) {
        QTest::keyClick(view->windowHandle(), key);
        clock->advance(150ms);
    }
    EXPECT_EQ(entryDialogs()[0]->text(), "222");
    const size_t typed = seen.size();
    QTest::keyClick(view->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(entryDialogs().isEmpty());
    // Waits for the searching state because searches() reads the barcode from it. Earlier scans
    // left such states too, hence `typed`.
    waitFor(ScannerStatus::searching, typed);
    EXPECT_EQ(searches(), (QStringList{"111", "222", "222"}));
}

TEST_F(ScannerViewTest, KeysForAnOperatorsDialogAreNeverCollected) {
    AuthService authService(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
    AuthCubit auth(authService, *cache, *db, *sync);
    const QString code = "241508362";
    const struct {
        const char* name;
        std::function<void()> openDialog;
    } cases[] = {
        {"access code",
         [&] {
             TestModePinDialog::open(view.get(), code);
         }},
        {"settings",
         [&] {
             SettingsDialog::open(view.get(), *cubit, {*cache, auth, *db, code});
         }},
        {"table viewer",
         [&] {
             DatabaseViewerView::show(view.get(), *db);
         }},
    };
    open({900, 800});
    activate();
    // Collects the debug output of all the cases, so that a code written to the log is noticed as
    // well as one that is searched.
    const DebugLineCapture console;
    for (const auto& c : cases) {
        c.openDialog();
        ASSERT_EQ(OverlayHost::of(view.get())->dialogs().size(), 1) << c.name;
        scan(code);
        // Proving that nothing happens needs time for it to happen: 5 s on the manual clock let
        // pending timers run out, and the short real wait lets queued events be delivered.
        clock->advance(5s);
        QTest::qWait(20);
        EXPECT_TRUE(searches().isEmpty()) << c.name;
        EXPECT_TRUE(notices().isEmpty()) << c.name;
        for (const QString& line : console.lines()) {
            EXPECT_FALSE(line.contains(code)) << c.name << ": " << line.toStdString();
        }
        // Closes whatever the scan left open, so that the next case again finds exactly one
        // dialog.
        for (OverlayDialog* dialog : OverlayHost::of(view.get())->dialogs()) {
            dialog->close();
        }
    }
    // The code went to the access-code field, not to the scanner.
    auto* pin = TestModePinDialog::open(view.get(), code);
    // The two keys follow each other without a clock advance, as fast as a scanner's, and must
    // still end up in the field.
    QTest::keyClick(view->windowHandle(), Qt::Key_2);
    QTest::keyClick(view->windowHandle(), Qt::Key_4);
    EXPECT_EQ(pin->text(), "24");
    EXPECT_TRUE(searches().isEmpty());
}

TEST_F(ScannerViewTest, TouchedButtonsKeepNoFocusSoTheScannersSpaceOpensNothing) {
    open({900, 800});
    activate();
    // Space presses a focused button in Qt, so a button that kept the focus after a touch would be
    // triggered by a barcode containing a space. The focus is checked as well as the dialogs,
    // because a button that opens no dialog would pass the first check. Having no focus widget at
    // all is fine: the cast of null gives null.
    const auto spaceOpensNothing = [this](const char* after) {
        QTest::keyClick(view->windowHandle(), Qt::Key_Space);
        EXPECT_TRUE(OverlayHost::of(view.get())->dialogs().isEmpty()) << after;
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(qobject_cast<QAbstractButton*>(focus), nullptr)
            << after << ": " << (focus != nullptr ? focus->objectName().toStdString() : "");
    };
    scan("111");
    waitFor(ScannerStatus::found);
    clock->advance(kFadeDone);
    click("newScanButton");
    clock->advance(kFadeDone);
    spaceOpensNothing("Yeni Okutma");

    scan("999");
    // Needs no starting index, since this is the first search in the test that finds nothing.
    waitFor(ScannerStatus::notFound);
    clock->advance(kFadeDone);
    click("retryButton");
    clock->advance(kFadeDone);
    spaceOpensNothing("Tekrar Dene");

    click("cameraButton");
    ASSERT_EQ(OverlayHost::of(view.get())->dialogs().size(), 1);
    click("cameraScannerClose");
    spaceOpensNothing("closing the camera dialog");
    click("bottomCameraButton");
    click("cameraScannerClose");
    spaceOpensNothing("closing the bottom bar's camera dialog");
}

TEST_F(ScannerViewTest, CountdownTicksChangeTheCardInPlaceAndANewScanFades) {
    // The 8 is the countdown's length in seconds. Three ticks take it through 7 and 6 to 5, which
    // is the "(5 sn)" expected below.
    awaitTask(cache->saveSettings(AppSettingsModel(8, true, "vexa")));
    open();
    EXPECT_EQ(view->centre()->currentKey(), "idle");
    scan("111");
    // The fade starts with the scan itself, as the searching content replaces the welcome panel
    // before any result is there.
    EXPECT_TRUE(view->centre()->isFading());
    waitFor(ScannerStatus::found);
    EXPECT_EQ(view->centre()->currentKey(), "product_111");
    clock->advance(kFadeDone);
    EXPECT_FALSE(view->centre()->isFading());
    EXPECT_TRUE(view->centre()->current()->isVisible());

    // Guards against a card that is deleted and rebuilt: the pointer turns null then, whereas a
    // raw pointer could by chance equal the address of the new widget.
    const QPointer<QWidget> card = view->centre()->current();
    for (int second = 1; second <= 3; ++second) {
        // Each step publishes a new remaining time. The same widget must take it over, or the card
        // would fade once a second.
        clock->advance(1s);
        EXPECT_EQ(view->centre()->current(), card);
        EXPECT_FALSE(view->centre()->isFading()) << second;
    }
    EXPECT_EQ(card->findChild<QLabel*>("countdownText")->text(), "(5 sn)");

    // The same product again still passes through the searching content, so the card is faded out and a
    // new one faded in.
    const size_t before = seen.size();
    scan("111");
    waitFor(ScannerStatus::found, before);
    // The key is the same for the old and the new card, so it cannot show that the card was
    // replaced; the null pointer below does.
    EXPECT_EQ(view->centre()->currentKey(), "product_111");
    EXPECT_TRUE(card.isNull()) << "the shown card was replaced";
    EXPECT_TRUE(view->centre()->isFading());
    clock->advance(kFadeDone);
    EXPECT_FALSE(view->centre()->isFading());
    EXPECT_TRUE(view->centre()->current()->isVisible());
}

// How far apart two pictures of the screen are: the mean difference of their colour channels.
double difference(const QImage& a, const QImage& b) {
    // RGB32 stores each pixel as one QRgb, which makes the scan line casts below valid. Both
    // pictures must have the same size, because the loops take their bounds from the first one.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    // Three channels per pixel, so the result lies between 0 for equal pictures and 255 for black
    // against white. A difference of 30 in red alone, on every pixel, gives 10.
    return sum / (3.0 * x.width() * x.height());
}

// What a shopper sees while the centre fades: the old content where it stood, the new one where it will
// stand, never a card drawn elsewhere that then jumps into place.
TEST_F(ScannerViewTest, AFadeShowsBothContentsWhereTheyStand) {
    open();
    scan("111");
    waitFor(ScannerStatus::found);
    clock->advance(kFadeDone);
    // The body of the screen, where the contents are.
    const QRect body(QPoint(0, view->centre()->mapTo(view.get(), QPoint()).y()), view->size());
    auto picture = [&] {
        return view->grab(body).toImage();
    };
    const QImage card = picture();
    click("newScanButton");
    // If no fade were running, the next picture would already show the welcome panel and the
    // comparison would be meaningless.
    ASSERT_TRUE(view->centre()->isFading());
    const QImage first = picture();
    // Stops two frames before the end, so the picture is still taken within the fade.
    clock->advance(CrossFadeStack::kDuration - 2 * CrossFadeStack::kFrame);
    const QImage late = picture();
    clock->advance(kFadeDone);
    const QImage idle = picture();

    // The distance between the two finished contents is the yardstick for the fade pictures. With
    // 10 between them, a fade picture may differ by less than 3 from the content it should
    // resemble. The lower bound on it keeps this from being a comparison of near-zero values.
    const double apart = difference(card, idle);
    ASSERT_GT(apart, 2.0) << "the two contents look different";
    EXPECT_LT(difference(first, card), 0.3 * apart) << "the first frame is mostly the card";
    EXPECT_LT(difference(late, idle), 0.3 * apart) << "near the end it is mostly the welcome panel";
}

TEST_F(ScannerViewTest, EachSearchThatFindsNothingShowsOneNotice) {
    open();
    scan("999");
    waitFor(ScannerStatus::notFound);
    EXPECT_EQ(notices(), QStringList{"Ürün bulunamadı: 999"});
    const size_t before = seen.size();
    scan("998");
    waitFor(ScannerStatus::notFound, before);
    // The first banner is still up because the manual clock has not moved between the two scans.
    EXPECT_EQ(notices(), (QStringList{"Ürün bulunamadı: 999", "Ürün bulunamadı: 998"}));
    EXPECT_EQ(view->centre()->currentKey(), "not_found");
    // The 4-second return to idle brings no further notice.
    clock->advance(4s);
    EXPECT_EQ(view->centre()->currentKey(), "idle");
    EXPECT_TRUE(notices().isEmpty()) << "both banners went after their 2 seconds";
}

TEST_F(ScannerViewTest, AnEmptyCatalogueAndAFailedLookupEachSayWhatHappened) {
    // Removes both of the fixture's products before the screen opens, so the miss comes from an
    // empty catalogue and the card must give that as its notice.
    exec("DELETE FROM sys_items");
    open();
    scan("999");
    waitFor(ScannerStatus::notFound);
    EXPECT_EQ(view->centre()->currentKey(), "not_found");
    auto* card = qobject_cast<NotFoundCardWidget*>(view->centre()->current());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->notice(), NotFoundCardWidget::Notice::catalogueLoading);

    // Without this table the lookup's query fails, which has to be reported as a failed read and
    // not as an unknown product.
    exec("DROP TABLE sys_items_altbirimler");
    const size_t before = seen.size();
    scan("998");
    waitFor(ScannerStatus::lookupFailed, before);
    EXPECT_EQ(view->centre()->currentKey(), "lookup_failed");
    card = qobject_cast<NotFoundCardWidget*>(view->centre()->current());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->notice(), NotFoundCardWidget::Notice::readFailed);
    // The banner of the first search may still be listed, so the newest one is compared.
    EXPECT_EQ(notices().last(), "Ürün bilgisi okunamadı: 998");
    clock->advance(4s);
    EXPECT_EQ(view->centre()->currentKey(), "idle");
}

TEST_F(ScannerViewTest, HeaderShowsTheStoredNamesTheClockAndTheTestModeBadge) {
    const struct {
        std::optional<QString> firma;
        std::optional<QString> sube;
        QString shownFirma;
        QString shownSube;
    } cases[] = {
        {std::nullopt, std::nullopt, "Mağaza", ""},
        {"Tavrin Demo", std::nullopt, "Tavrin Demo", ""},
        {"Tavrin Demo", "Kadıköy", "Tavrin Demo", "Kadıköy"},
    };
    for (const auto& c : cases) {
        awaitTask(cache->saveFirmaAndSube(1, c.firma, 1, c.sube));
        // open() returns as soon as the last state seen has a firma name. A state left from the
        // previous case would satisfy that before the new names are published.
        seen.clear();
        ScannerView& screen = open();
        EXPECT_EQ(screen.header()->firmaText(), c.shownFirma);
        EXPECT_EQ(screen.header()->subeText(), c.shownSube);
        // With no sube stored, its label must be hidden and not merely empty.
        EXPECT_EQ(screen.findChild<QWidget*>("headerSube")->isVisibleTo(&screen), !c.shownSube.isEmpty());
    }

    EXPECT_EQ(view->header()->clockText(), "09:05:07");
    // The time shown comes from `now`; the manual clock just makes the header read it again. One
    // second of clock therefore moves the text from 09:05:07 to 21:30:00.
    now = QTime(21, 30, 0);
    clock->advance(1s);
    EXPECT_EQ(view->header()->clockText(), "21:30:00");

    auto* badge = view->findChild<QAbstractButton*>("testModeBadge");
    EXPECT_FALSE(badge->isVisibleTo(view.get()));
    awaitTask(cache->saveIsTestMode(true));
    // The badge follows the stored flag once the header is refreshed.
    view->refreshHeader();
    EXPECT_TRUE(badge->isVisibleTo(view.get()));
    QSignalSpy badgeTaps(view.get(), &ScannerView::testModeBadgeTapped);
    QSignalSpy gearTaps(view.get(), &ScannerView::settingsRequested);
    click("testModeBadge");
    EXPECT_GT(view->findChild<IconButton*>("settingsButton")->look().outline, 0) << "an outlined gear";
    click("settingsButton");
    EXPECT_EQ(badgeTaps.size(), 1);
    EXPECT_EQ(gearTaps.size(), 1);
}

TEST_F(ScannerViewTest, AScreenThatIsGoneLeavesNoTimerNoKeyHandlerAndNoSubscription) {
    open();
    QWidget window; // the scanner keeps typing into the application after the screen went
    window.show();
    // Counted while the screen still exists, so the difference after its release is the screen's
    // own timer.
    const int timersWithScreen = clock->activeCount();
    view.reset();
    EXPECT_EQ(clock->activeCount(), timersWithScreen - 1) << "the clock timer is cancelled";

    const size_t before = seen.size();
    for (char c : QByteArray("111")) {
        QTest::keyClick(window.windowHandle(), c);
    }
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    // Gives a key handler that outlived the screen the time to finish a barcode and start a
    // search, on the manual clock and in the event loop.
    clock->advance(5s);
    QTest::qWait(50);
    EXPECT_EQ(seen.size(), before) << "no search from a released listener";
    // Searches through the holder directly, so that it publishes states after the screen's
    // release. A subscription left behind would be called here with its screen gone.
    awaitTask(cubit->searchBarcode("222")); // states still published reach no screen
    EXPECT_EQ(seen.back().status(), ScannerStatus::found);
}

} // namespace
} // namespace tavrin::test
