/*
 * Puts the kiosk screen together and connects it to the ScannerCubit. Barcodes from the hardware
 * scanner, the docked keypad and the entry dialog all end in search, which hands them to the
 * cubit. Its states come back through onState, which fills the header, changes the centre content
 * and announces failed searches. A periodic tick renews the time and the test-mode badge, and
 * applyWidth chooses between the docked keypad and the bottom bar. The timer, the listener and the
 * subscription call back into this object, so the destructor has to end all three.
 */
#include "app/features/scanner/view/ScannerView.h"

#include "app/features/scanner/view/CrossFadeStack.h"
#include "app/features/scanner/view/ScannerBottomBar.h"
#include "app/features/scanner/view/ScannerHeader.h"
#include "app/features/scanner/view/SearchingContent.h"
#include "app/features/scanner/view/widgets/CameraScannerDialog.h"
#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"
#include "app/features/scanner/view/widgets/OnScreenKeypad.h"
#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "app/features/scanner/view/widgets/ScannerIdleWidget.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/dialogs/KioskInputDialog.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "core/cache/CacheManager.h"
#include "core/features/scanner/ScannerCubit.h"
#include "core/utils/BarcodeScannerListener.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace tavrin {

namespace {
// Dynamic property in which a miss card keeps its barcode, for showMiss to compare with the next
// state.
constexpr char kBarcodeProperty[] = "shownBarcode";

void logLine(const QString& text) {
    qDebug().noquote() << QStringLiteral("[ScannerView] ") + text;
}

// A vertical scroller around `content`, see-through, that a finger can drag with a bounce at the ends.
QScrollArea* verticalScroller(QWidget* content, const QString& objectName) {
    auto* area = new QScrollArea;
    area->setObjectName(objectName);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The screen keeps no keyboard focus anywhere: the scanner's keys are the listener's alone.
    area->setFocusPolicy(Qt::NoFocus);
    // The content is stretched to fill the viewport and scrolls only when it needs more room than
    // that.
    area->setWidgetResizable(true);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->setWidget(content);
    // After setWidget, which turns the content's background on: the screen's own colour shows through.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    return area;
}
} // namespace

// Uses the shared cache and scheduler and the system time. The other constructor takes them as
// arguments, so a caller can run the screen on its own clock.
ScannerView::ScannerView(ScannerCubit& cubit, QWidget* parent)
    : ScannerView(
          cubit, CacheManager::instance(), Scheduler::instance(), [] { return QTime::currentTime(); },
          parent) {}

ScannerView::ScannerView(ScannerCubit& cubit, CacheManager& cache, Scheduler& scheduler, Clock clock,
                         QWidget* parent)
    : QWidget(parent)
    , m_cubit(cubit)
    , m_cache(cache)
    , m_scheduler(scheduler)
    , m_clock(std::move(clock))
    , m_lastStatus(cubit.state().status()) {
    setObjectName(QStringLiteral("scannerView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new ScannerHeader;
    connect(m_header, &ScannerHeader::settingsTapped, this, &ScannerView::settingsRequested);
    connect(m_header, &ScannerHeader::testModeBadgeTapped, this, &ScannerView::testModeBadgeTapped);
    column->addWidget(m_header);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("scannerBody"));
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(24);
    m_centre = new CrossFadeStack(m_scheduler);
    row->addWidget(verticalScroller(m_centre, QStringLiteral("centreArea")), 1);
    column->addWidget(m_body, 1);

    m_bottomBar = new ScannerBottomBar;
    connect(m_bottomBar, &ScannerBottomBar::cameraTapped, this, &ScannerView::openCamera);
    connect(m_bottomBar, &ScannerBottomBar::numericEntryTapped, this,
            [this] { openManualEntry(KeypadMode::numeric); });
    connect(m_bottomBar, &ScannerBottomBar::letterEntryTapped, this,
            [this] { openManualEntry(KeypadMode::alphanumeric); });
    column->addWidget(m_bottomBar);

    // Draws the present state first, which needs the header and the centre to exist. m_lastStatus
    // already equals its status, so a miss left from before is shown without a new snackbar. The
    // subscription comes before init, so that states published by init reach the screen.
    onState(m_cubit.state());
    m_subscription = m_cubit.listen(this, [this](const ScannerState& state) { onState(state); });
    m_cubit.init();
    m_listener = new BarcodeScannerListener([this](QString barcode) { onScanned(std::move(barcode)); }, this);
    // Handed over as a callback and not as a value, because the answer changes when dialogs open
    // and close.
    m_listener->setCollectionSource([this] { return scanCollection(); });
    // Fills in the time now; otherwise the clock would stay empty until the first tick.
    tickClock();
    m_clockTimer = m_scheduler.periodic(kClockTick, [this] { tickClock(); });
    // Chooses the layout at once, without waiting for a resize event.
    applyWidth(width());
}

ScannerView::~ScannerView() {
    // Nothing of this screen may run after it: no clock tick, no scanner key, no published state.
    if (m_clockTimer) {
        m_scheduler.cancel(*m_clockTimer);
    }
    // The listener is a child object, which Qt deletes only after this class's own members are
    // gone, so it is released here while they still exist.
    m_listener->release();
    m_cubit.unlisten(m_subscription);
}

QString ScannerView::notFoundMessage(const std::optional<QString>& barcode) {
    return QStringLiteral("Ürün bulunamadı: ") + barcode.value_or(QString());
}

QString ScannerView::lookupFailedMessage(const std::optional<QString>& barcode) {
    return QStringLiteral("Ürün bilgisi okunamadı: ") + barcode.value_or(QString());
}

// Runs once at construction and then for each published state. The snackbars and log lines depend
// on a change from m_lastStatus, so that is updated last; set earlier, it would make every state
// look unchanged. Countdown states that stay on found refresh the card but log nothing.
void ScannerView::onState(const ScannerState& state) {
    m_header->setNames(state.firmaName(), state.subeName());
    refreshHeader();
    showContent(state);
    // Every search passes through searching, so each one that finds nothing is announced once.
    const bool arrived = state.status() != m_lastStatus;
    const QString scanned = state.scannedBarcode().value_or(QString());
    if (arrived && state.status() == ScannerStatus::notFound) {
        CustomTopSnackbar::show(this, AppTheme::palette().red700, notFoundMessage(state.scannedBarcode()),
                                icons::errorOutline);
        logLine(QStringLiteral("Bulunamadı: ") + scanned +
                (state.catalogueLoading() ? QStringLiteral(" (ürün kataloğu yükleniyor)") : QString()));
    }
    if (arrived && state.status() == ScannerStatus::lookupFailed) {
        CustomTopSnackbar::show(this, AppTheme::palette().red700, lookupFailedMessage(state.scannedBarcode()),
                                icons::errorOutline);
        logLine(QStringLiteral("Okunamadı: ") + scanned);
    }
    if (state.status() == ScannerStatus::found && m_lastStatus != ScannerStatus::found && state.product()) {
        // One line per search result: what was scanned, the product's barcode and the price shown.
        logLine(QStringLiteral("Gösterilen: %1 -> %2 %3")
                    .arg(state.scannedBarcode().value_or(QString()), state.product()->barkod(),
                         state.product()->formattedPrice()));
    }
    m_lastStatus = state.status();
}

// Gives the centre stack a key, a builder and an updater for each status. The updaters cast the
// content without a check, which holds because each key is used with one widget type only. A new
// status must therefore bring its own key.
void ScannerView::showContent(const ScannerState& state) {
    switch (state.status()) {
    case ScannerStatus::idle:
        // The idle content shows nothing from the state, so its updater leaves it alone and
        // reports success.
        m_centre->show(
            QStringLiteral("idle"), [this] { return new ScannerIdleWidget([this] { openCamera(); }); },
            [](QWidget*) { return true; });
        return;
    case ScannerStatus::searching: {
        // The key does not contain the barcode, so a second scan during a search changes the text
        // in place without a fade.
        const std::optional<QString> barcode = state.scannedBarcode();
        m_centre->show(
            QStringLiteral("searching"), [barcode] { return new SearchingContent(barcode); },
            [barcode](QWidget* content) {
                static_cast<SearchingContent*>(content)->setBarcode(barcode);
                return true;
            });
        return;
    }
    case ScannerStatus::found: {
        if (!state.product()) {
            return; // a found state always carries its product
        }
        const ProductLookupResult product = *state.product();
        const int remaining = state.countdownRemaining();
        const int total = state.totalTimeout();
        // The barcode is part of the key. A countdown going from 10 to 9 keeps "product_111" and
        // only updates the figure, while a scan that finds 222 changes the key to "product_222"
        // and fades.
        m_centre->show(
            QStringLiteral("product_") + product.barkod(),
            [this, product, remaining, total] {
                return new ProductCardWidget(product, remaining, total, [this] { m_cubit.resetToIdle(); });
            },
            [product, remaining, total](QWidget* content) {
                auto* card = static_cast<ProductCardWidget*>(content);
                // The barcode is the same but other product data differs: false makes the stack
                // build a fresh card in place.
                if (!(card->product() == product)) {
                    return false;
                }
                card->setCountdown(remaining, total);
                return true;
            });
        return;
    }
    case ScannerStatus::notFound:
        // The notice depends on whether the catalogue is still loading. When that flag changes
        // under the same key, showMiss sees another notice and has the card rebuilt.
        showMiss(QStringLiteral("not_found"), state.scannedBarcode(),
                 state.catalogueLoading() ? NotFoundCardWidget::Notice::catalogueLoading
                                          : NotFoundCardWidget::Notice::notInCatalogue);
        return;
    case ScannerStatus::lookupFailed:
        showMiss(QStringLiteral("lookup_failed"), state.scannedBarcode(),
                 NotFoundCardWidget::Notice::readFailed);
        return;
    }
}

// Shared by both kinds of failed search. The updater changes nothing on the card: it only checks
// that barcode and notice still match, and a difference in either makes the stack build a new one
// without a fade.
void ScannerView::showMiss(const QString& key, const std::optional<QString>& barcode,
                           NotFoundCardWidget::Notice notice) {
    m_centre->show(
        key,
        [this, barcode, notice] {
            auto* card = new NotFoundCardWidget(
                barcode, [this] { m_cubit.resetToIdle(); }, notice);
            // A missing barcode is stored as an empty string, and the updater converts its own in
            // the same way, so the two compare equal.
            card->setProperty(kBarcodeProperty, barcode.value_or(QString()));
            return card;
        },
        [barcode, notice](QWidget* content) {
            return content->property(kBarcodeProperty).toString() == barcode.value_or(QString()) &&
                   static_cast<NotFoundCardWidget*>(content)->notice() == notice;
        });
}

// Reads the mode from the cache at each call. As the clock tick comes through here too, a switch
// made elsewhere shows up without a new scanner state.
void ScannerView::refreshHeader() {
    m_header->setTestMode(m_cache.getIsTestMode());
}

void ScannerView::tickClock() {
    m_header->setClockText(clockText(m_clock()));
    refreshHeader();
}

void ScannerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(width());
}

// Runs at construction and at each resize. The keypad is built only when it is missing and deleted
// only when it exists, so resizes within one layout keep it and its typed text. m_keypad and
// m_keypadArea are set and cleared together.
void ScannerView::applyWidth(int width) {
    // Exactly one way to type a barcode at any width, decided on the screen's own width.
    const bool wide = width > kNarrowUpTo;
    m_bottomBar->setVisible(!wide);
    if (wide && m_keypad == nullptr) {
        m_keypad = new OnScreenKeypad([this](QString text) { search(std::move(text)); });
        m_keypad->setObjectName(QStringLiteral("dockedKeypad"));
        // Lets eventFilter follow the keypad's later width changes.
        m_keypad->installEventFilter(this);
        auto* holder = new QWidget;
        auto* centred = new QVBoxLayout(holder);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(m_keypad, 0, Qt::AlignCenter);
        m_keypadArea = verticalScroller(holder, QStringLiteral("keypadArea"));
        // The scroller has a fixed width, so the centre, with its stretch of 1, takes the rest of
        // the row.
        m_keypadArea->setFixedWidth(m_keypad->width());
        m_body->layout()->addWidget(m_keypadArea);
    } else if (!wide && m_keypad != nullptr) {
        // The keypad and what was typed on it go with the wide layout.
        delete m_keypadArea;
        // The keypad sat inside the deleted area and went with it. Both pointers are cleared
        // because eventFilter and the next applyWidth test them.
        m_keypadArea = nullptr;
        m_keypad = nullptr;
    }
    if (m_keypad != nullptr) {
        // Just over 900 the letter keys narrow, so the centre keeps the width its cards need.
        const QMargins margins = m_body->layout()->contentsMargins();
        // The side margins and the spacing are 24 each, so a screen 1000 wide leaves the keypad
        // 1000 - 72 - kCentreMinWidth. Set at each resize, as the limit moves with the screen.
        m_keypad->setWidthLimit(width - margins.left() - margins.right() - m_body->layout()->spacing() -
                                kCentreMinWidth);
    }
}

// Only watches: the event still goes on to the keypad. The filter is installed before the scroller
// exists, hence the null test for a resize that comes in between.
bool ScannerView::eventFilter(QObject* watched, QEvent* event) {
    // The docked keypad changes its width with its mode; its scroller follows.
    if (watched == m_keypad && event->type() == QEvent::Resize && m_keypadArea != nullptr) {
        m_keypadArea->setFixedWidth(m_keypad->width());
    }
    return QWidget::eventFilter(watched, event);
}

void ScannerView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AppTheme::palette().slate100);
}

void ScannerView::search(QString barcode) {
    m_cubit.searchBarcode(std::move(barcode));
}

// Translates what the overlay host says about hardware scans into what the listener should
// collect. Without a host there is no dialog to consider, so any scan counts; closesDialog also
// ends in any, since onScanned closes the dialogs itself.
BarcodeScannerListener::Collection ScannerView::scanCollection() const {
    using Collection = BarcodeScannerListener::Collection;
    const OverlayHost* overlay = OverlayHost::find(this);
    if (overlay == nullptr) {
        return Collection::any;
    }
    switch (overlay->hardwareScan()) {
    case OverlayDialog::HardwareScan::ignored:
        return Collection::none;
    case OverlayDialog::HardwareScan::closesDialogAtScannerPace:
        return Collection::scannerPaceOnly;
    case OverlayDialog::HardwareScan::closesDialog:
        break;
    }
    return Collection::any;
}

// Dialogs are closed before the search starts, so the order of these two steps matters.
void ScannerView::onScanned(QString barcode) {
    // The result is never hidden behind a shopper's dialog; the entry dialog takes its half-typed text along.
    if (OverlayHost* overlay = OverlayHost::find(this)) {
        overlay->closeDialogsForScan();
    }
    search(std::move(barcode));
}

void ScannerView::openManualEntry(KeypadMode mode) {
    // The dialog may outlive the screen (signed out meanwhile): then its value goes nowhere.
    KioskInputDialog::open(this, mode, [view = QPointer<ScannerView>(this)](QString text) {
        if (view) {
            view->search(std::move(text));
        }
    });
}

void ScannerView::openCamera() {
    CameraScannerDialog::open(this);
}

} // namespace tavrin
