/*
 * Builds the terminal settings panel and moves each change from its controls to the cache. The
 * constructor reads the stored record, builds the title row, the scrolling column and the bottom
 * row, and then redraws the sync section and the info card whenever the scanner reports a new
 * state. A touched chip or switch goes through updateSettings, which replaces m_settings, redraws
 * both controls and starts a write. Saving, flushing and signing out are coroutines that may
 * resume after the panel has gone, so they hold guarded pointers or touch no member after waiting.
 * The panel's height follows its column through eventFilter and panelSize.
 */
#include "app/features/settings/view/SettingsDialog.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/features/settings/view/IconTextButton.h"
#include "app/features/settings/view/SettingsInfoCard.h"
#include "app/features/settings/view/SettingsStyle.h"
#include "app/features/settings/view/SettingsSwitchRow.h"
#include "app/features/settings/view/SettingsSyncSection.h"
#include "app/features/settings/view/SignOutFlow.h"
#include "app/features/settings/view/TimeoutChips.h"
#include "app/theme/AppAssets.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/dialogs/DialogScrollArea.h"
#include "app/widgets/dialogs/DialogSurface.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/RaisedButton.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "app/widgets/text/StyledLabel.h"
#include "core/cache/CacheManager.h"
#include "core/features/scanner/ScannerCubit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

namespace {
constexpr int kPadding = 24;
// Side of the icon in logical units; titleIcon multiplies it by the screen's pixel ratio before
// painting.
constexpr int kIconSize = 38;

// The application icon with rounded corners, or a gear on a light blue tile when it cannot be loaded.
QWidget* titleIcon(QWidget* parent) {
    const QPixmap icon = AppAssets::appIcon();
    auto* label = new QLabel(parent);
    label->setFixedSize(kIconSize, kIconSize);
    label->setAlignment(Qt::AlignCenter);
    if (icon.isNull()) {
        label->setObjectName(QStringLiteral("settingsTitleGear"));
        label->setText(MaterialIcon::text(icons::settings));
        label->setFont(MaterialIcon::font(24));
        label->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px;")
                                 .arg(ScannerStyle::css(AppTheme::palette().sky100),
                                      ScannerStyle::css(AppTheme::palette().accent)));
        return label;
    }
    label->setObjectName(QStringLiteral("settingsTitleIcon"));
    const qreal ratio = parent->devicePixelRatioF();
    // The picture is painted in device pixels so that it stays sharp: at a ratio of 1.5 the side
    // is 38 * 1.5 = 57 pixels.
    const int side = qRound(kIconSize * ratio);
    QPixmap rounded(side, side);
    // A new pixmap has undefined contents; without this fill the corners outside the rounded clip
    // could show garbage.
    rounded.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and handed to the label.
        QPainter p(&rounded);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        // The radius is scaled like the side, so the corners match the 10-unit radius of the gear
        // tile above.
        clip.addRoundedRect(QRectF(0, 0, side, side), 10 * ratio, 10 * ratio);
        p.setClipPath(clip);
        p.drawPixmap(QRect(0, 0, side, side), icon);
    }
    // Set only after painting, because a painter on a pixmap with a ratio works in logical units
    // and the coordinates above are device pixels. From here on, 57 pixels at a ratio of 1.5 are
    // shown as 38 units.
    rounded.setDevicePixelRatio(ratio);
    label->setPixmap(rounded);
    return label;
}

} // namespace

// The initializers depend on the order in which the header declares the members: m_services must
// be filled before m_settings reads its cache. The parameter `services` has been moved from by
// then, so the body uses m_services as well.
SettingsDialog::SettingsDialog(ScannerCubit& scanner, Services services)
    : m_scanner(scanner)
    , m_services(std::move(services))
    , m_settings(m_services.cache.getSettings()) {
    setObjectName(QStringLiteral("settingsDialog"));
    setPanelShadow(dialogSurfaceShadow());
    // The waiter hears of every way out: ×, a touch beside, "Kaydet", a confirmed sign-out, a reset, a
    // torn-down window.
    connect(this, &OverlayDialog::closed, this,
            [completion = m_completion]() mutable { completion.complete(std::monostate{}); });
    connect(this, &OverlayDialog::barrierTapped, this, [this] { close(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildTitleRow());
    outer->addWidget(SettingsStyle::divider(this));
    // Only the column has a stretch factor, so it takes up the height left by the two rows, which
    // stay in view while it scrolls.
    outer->addWidget(buildColumn(), 1);
    outer->addWidget(SettingsStyle::divider(this));
    outer->addWidget(buildBottomRow());

    // The controls exist only once buildColumn has run, so the stored values are put into them
    // here and not earlier.
    m_chips->setSelected(m_settings.timeoutSeconds());
    m_sound->setOn(m_settings.soundEnabled());
    m_sync->showState(m_scanner.state(), m_services.cache.getLastSyncFailure());
    m_scanner.listen(this, [this](const ScannerState& state) {
        // The failure is the store's, written by the run before its end reaches the kiosk state.
        m_sync->showState(state, m_services.cache.getLastSyncFailure());
        m_info->refresh(); // the names are the store's, read at every redraw
    });
}

// Keeps the row in m_titleRow because panelSize measures it later.
QWidget* SettingsDialog::buildTitleRow() {
    m_titleRow = new QWidget(this);
    m_titleRow->setObjectName(QStringLiteral("settingsTitleRow"));
    auto* row = new QHBoxLayout(m_titleRow);
    row->setContentsMargins(kPadding, 18, 16, 14);
    row->setSpacing(12);
    row->addWidget(titleIcon(m_titleRow));
    QLabel* title = styledLabel(QStringLiteral("Terminal Ayarları"),
                                {22, QFont::Bold, AppTheme::palette().slate900}, m_titleRow);
    title->setObjectName(QStringLiteral("settingsTitle"));
    row->addWidget(title, 1);
    auto* close = new IconButton(
        IconButton::Look{icons::close, AppTheme::palette().slate500, Qt::transparent, 44, 26}, m_titleRow);
    close->setObjectName(QStringLiteral("settingsCloseButton"));
    // The local variable `close` hides the method of the same name, hence the explicit `this->`.
    connect(close, &IconButton::clicked, this, [this] { this->close(); });
    row->addWidget(close);
    return m_titleRow;
}

// Returns the wrapper that holds the scroll area, and on the way sets m_scroll, m_content and the
// four section pointers that the constructor, updateSettings and panelSize rely on.
QWidget* SettingsDialog::buildColumn() {
    auto* middle = new QWidget(this);
    m_scroll = fillWithScrollArea(middle);
    m_scroll->setObjectName(QStringLiteral("settingsScroll"));
    // A slim bar without arrows: the column is dragged with a finger, the bar only shows where it is.
    m_scroll->setStyleSheet(
        m_scroll->styleSheet() +
        QStringLiteral(" QScrollBar:vertical { width: 6px; background: transparent; margin: 4px 2px; }"
                       " QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                       " min-height: 32px; }"
                       " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical,"
                       " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { height: 0; background: transparent; }")
            .arg(ScannerStyle::css(AppTheme::palette().slate300)));
    // The gesture is grabbed on the viewport, since that is the widget under the finger, not the
    // scroll area's frame.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);

    // Created without a parent; the scroll area becomes its owner at setWidget below. The sections
    // are its children and go with it.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("settingsColumn"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(kPadding, 20, kPadding, 20);
    column->setSpacing(0);

    m_info = new SettingsInfoCard(m_services.cache, m_content);
    column->addWidget(m_info);
    column->addSpacing(24);

    m_sync = new SettingsSyncSection(m_content);
    connect(m_sync, &SettingsSyncSection::syncRequested, this, [this] {
        m_scanner.syncNow(); // goes on after the dialog closes; its progress arrives as kiosk states
    });
    column->addWidget(m_sync);
    column->addSpacing(24);
    column->addWidget(SettingsStyle::divider(m_content));
    column->addSpacing(20);

    column->addWidget(SettingsStyle::heading(QStringLiteral("Ürün Bilgisi Ekranda Kalma Süresi"),
                                             QStringLiteral("timeoutHeading"), m_content));
    column->addSpacing(4);
    column->addWidget(SettingsStyle::bodyLine(
        QStringLiteral("Müşteri barkod okuttuktan sonra ekranın ana karşılama ekranına dönme süresi:"),
        QStringLiteral("timeoutExplanation"), m_content));
    column->addSpacing(12);
    m_chips = new TimeoutChips(m_content);
    // The new record is a copy of m_settings with one value replaced, so the sound setting travels
    // along with the new time-out. The switch below does the same the other way round.
    connect(m_chips, &TimeoutChips::chipTouched, this,
            [this](int seconds) { updateSettings(m_settings.copyWith(seconds)); });
    column->addWidget(m_chips);
    column->addSpacing(20);
    column->addWidget(SettingsStyle::divider(m_content));
    column->addSpacing(8);

    m_sound = new SettingsSwitchRow(QStringLiteral("Okuma Ses Efekti (Bip)"), AppTheme::palette().accent,
                                    QStringLiteral("soundRow"), m_content);
    connect(m_sound, &SettingsSwitchRow::toggleRequested, this,
            [this](bool on) { updateSettings(m_settings.copyWith(std::nullopt, on)); });
    column->addWidget(m_sound);
    column->addSpacing(8);
    column->addWidget(SettingsStyle::divider(m_content));
    column->addSpacing(8);

    column->addWidget(new TestModeSection(
        this, {m_services.cache, m_services.auth, m_services.database, m_services.accessCode}, m_content));
    column->addStretch();
    // Packed at the top: height the column keeps after entries went never spreads into the sections.
    column->setAlignment(Qt::AlignTop);
    // Comes after the layout has been set and filled, as QScrollArea requires of the widget it is
    // given.
    m_scroll->setWidget(m_content);
    // The test-mode section grows and shrinks; the panel follows up to its largest size.
    m_content->installEventFilter(this);
    return middle;
}

// Keeps the row in m_bottomRow for panelSize. The stretch between the two buttons holds sign-out
// at the left edge and "Kaydet" at the right.
QWidget* SettingsDialog::buildBottomRow() {
    m_bottomRow = new QWidget(this);
    m_bottomRow->setObjectName(QStringLiteral("settingsBottomRow"));
    auto* row = new QHBoxLayout(m_bottomRow);
    row->setContentsMargins(16, 12, kPadding, 16);
    row->setSpacing(12);

    auto* signOut = new IconTextButton(icons::logout, QStringLiteral("Oturumu Kapat"),
                                       {16, QFont::Bold, AppTheme::palette().red}, m_bottomRow);
    signOut->setObjectName(QStringLiteral("settingsLogoutButton"));
    signOut->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: transparent; border: none; border-radius: 12px; padding: 0; }"
            "QPushButton:pressed { background: %1; }")
            .arg(ScannerStyle::css(ScannerStyle::faded(AppTheme::palette().red, 0.12))));
    // signOut returns a task that nobody keeps. A QCoro task starts running when called and goes
    // on after its handle is dropped, so the connection needs no wrapper; the same holds for save
    // and storeSettings.
    connect(signOut, &QPushButton::clicked, this, &SettingsDialog::signOut);
    row->addWidget(signOut);
    row->addStretch();

    auto* save = new RaisedButton(QStringLiteral("Kaydet"), m_bottomRow);
    save->setObjectName(QStringLiteral("settingsSaveButton"));
    // A touch on "Kaydet" leaves the keyboard focus where it was.
    save->setFocusPolicy(Qt::NoFocus);
    // As with `close` above, the local `save` hides the method, so it is called through `this`.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    row->addWidget(save);
    return m_bottomRow;
}

SettingsDialog* SettingsDialog::open(QWidget* context, ScannerCubit& scanner, Services services) {
    auto* dialog = new SettingsDialog(scanner, std::move(services));
    // The qualified name is needed because the static open of this class hides the one inherited
    // from OverlayDialog.
    dialog->OverlayDialog::open(context);
    return dialog;
}

QCoro::Task<void> SettingsDialog::show(QWidget* context, ScannerCubit& scanner, Services services) {
    // The completion is copied into the coroutine's own frame, so the wait does not depend on the
    // dialog object, which may be gone when it ends.
    const Completion completion = open(context, scanner, std::move(services))->completion();
    co_await completion;
}

void SettingsDialog::updateSettings(AppSettingsModel model) {
    // Replaced before anything else, since the next touch builds its record from m_settings. If it
    // lagged behind, a sound change made right after a time-out change would write the old
    // time-out back.
    m_settings = model;
    m_chips->setSelected(m_settings.timeoutSeconds());
    m_sound->setOn(m_settings.soundEnabled());
    // Not awaited: the store answers with the new value at once.
    storeSettings(std::move(model));
}

namespace {
// Shared by a single change whose write failed and by a failed flush in save.
const QString kNotSaved = QStringLiteral("Ayarlar kaydedilemedi: değişiklik diske yazılamadı.");
} // namespace

QCoro::Task<void> SettingsDialog::storeSettings(AppSettingsModel model) {
    // The window outlives this dialog; the notice goes there.
    const QPointer<QWidget> window(this->window());
    // After the wait below only the local window pointer is used. The dialog may have been closed
    // during the write, so reading a member there could reach a destroyed object.
    auto saving = m_services.cache.saveSettings(std::move(model));
    const bool onDisk = co_await saving;
    // The guarded pointer is null when the window was destroyed during the write; there is then
    // nowhere to show the notice.
    if (!onDisk && window) {
        CustomTopSnackbar::show(window, AppTheme::touch().notice.error, kNotSaved, icons::errorOutline);
    }
}

QCoro::Task<void> SettingsDialog::save() {
    // The dialog and its window are guarded separately because the dialog can be closed by × while
    // the flush is still running, with the window still there.
    const QPointer<SettingsDialog> self(this);
    const QPointer<QWidget> window(this->window());
    // Every change was handed to the store already; the confirmation waits until the disk holds them.
    auto flushing = m_services.cache.flush();
    const bool onDisk = co_await flushing;
    // Without the window there is nothing left to close or to show a notice on, whatever the flush
    // returned.
    if (!window) {
        co_return;
    }
    if (!onDisk) {
        CustomTopSnackbar::show(window, AppTheme::touch().notice.error, kNotSaved, icons::errorOutline);
        co_return;
    }
    // If the operator closed the dialog in the meantime, close is skipped, but the confirmation
    // below still appears, since the changes did reach the disk.
    if (self) {
        close();
    }
    CustomTopSnackbar::show(window, AppTheme::touch().notice.success,
                            QStringLiteral("Ayarlar başarıyla kaydedildi."), icons::checkCircleOutline);
}

QCoro::Task<void> SettingsDialog::signOut() {
    // The dialog is passed to the flow as its context. Nothing after the wait reads a member, so
    // the flow is free to close the dialog.
    auto running = SignOutFlow::run(this, m_services.auth, m_services.accessCode);
    co_await running;
}

// The width is the window's, up to kMaxWidth: 480 gives 480, 1080 gives 580. The height is the sum
// of both rows, the dividers and the column, up to kMaxHeight: with 140 for the fixed parts, a
// column of 400 gives 540, while one of 700 would give 840 and is held at 680, where the column
// scrolls.
QSize SettingsDialog::panelSize(QSize window) const {
    const int width = qMin(kMaxWidth, window.width());
    // The 2 stands for the two one-unit dividers above and below the column.
    const int fixed = heightFor(m_titleRow, width) + heightFor(m_bottomRow, width) + 2;
    // Measured as if the scroll bar were there: text that wraps only beside a scroll bar never makes one
    // appear in a column that would fit.
    const int column =
        std::max(m_content->minimumHeight(),
                 heightFor(m_content, width - m_scroll->verticalScrollBar()->sizeHint().width()));
    return {width, qMin(kMaxHeight, fixed + column)};
}

// The filter sees the layout request before the column does, so height() is still the height from
// before the change. If a column of 600 now needs only 450, the floor becomes 600 and the column
// keeps its size; if it needs 700, the floor of 600 does not hinder it and a later request records
// 700.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        // The column grows but never shrinks while open: entries that go (test mode off, a finished
        // synchronization's bar) leave blank space at the end instead of pulling what is under the finger.
        m_content->setMinimumHeight(std::max(m_content->minimumHeight(), m_content->height()));
        panelSizeChanged();
    }
    // The request is passed on rather than consumed: the column still has to lay itself out after
    // this.
    return OverlayDialog::eventFilter(watched, event);
}

void SettingsDialog::paintEvent(QPaintEvent*) {
    paintDialogSurface(*this);
}

} // namespace tavrin
