#pragma once

#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"
#include "app/widgets/keypad/KeypadMode.h"
#include "core/features/scanner/ScannerState.h"
#include "core/state/Scheduler.h"
#include "core/utils/BarcodeScannerListener.h"

#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace tavrin {

class CacheManager;
class CrossFadeStack;
class OnScreenKeypad;
class ScannerBottomBar;
class ScannerCubit;
class ScannerHeader;

// The kiosk screen: header with the store's names and a clock, the price-check content in the centre, and
// either the docked keypad (wider than 900) or the bottom bar with the entry dialogs (900 or narrower). It
// feeds the hardware scanner's barcodes to the state holder while it exists. The holder is not owned: it
// outlives the screen, which runs its init once when created.
class ScannerView final : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QTime()>;

    static constexpr int kNarrowUpTo = 900;     // this width or less: bottom bar instead of the docked keypad
    static constexpr int kCentreMinWidth = 380; // what the centre's contents need at least
    static constexpr std::chrono::seconds kClockTick{1};

    // On the process-wide preferences store, scheduler and the local time.
    explicit ScannerView(ScannerCubit& cubit, QWidget* parent = nullptr);
    ScannerView(ScannerCubit& cubit, CacheManager& cache, Scheduler& scheduler, Clock clock,
                QWidget* parent = nullptr);
    ~ScannerView() override;

    // Draws the header again with the stored test mode (after the settings dialog closed).
    void refreshHeader();

    static QString clockText(QTime time) { return time.toString(QStringLiteral("HH:mm:ss")); }
    static QString notFoundMessage(const std::optional<QString>& barcode);
    static QString lookupFailedMessage(const std::optional<QString>& barcode);

    ScannerHeader* header() const { return m_header; }
    CrossFadeStack* centre() const { return m_centre; }
    // Null while the screen is narrow.
    OnScreenKeypad* dockedKeypad() const { return m_keypad; }
    ScannerBottomBar* bottomBar() const { return m_bottomBar; }
    bool hasClockTimer() const { return m_clockTimer.has_value(); }

signals:
    void settingsRequested();
    void testModeBadgeTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onState(const ScannerState& state);
    void showContent(const ScannerState& state);
    // The not-found card under `key`, telling `notice`.
    void showMiss(const QString& key, const std::optional<QString>& barcode,
                  NotFoundCardWidget::Notice notice);
    void tickClock();
    void applyWidth(int width);
    void search(QString barcode);
    // A barcode from the hardware scanner.
    void onScanned(QString barcode);
    // How the scanner's keys are collected with the dialogs open now.
    BarcodeScannerListener::Collection scanCollection() const;
    void openManualEntry(KeypadMode mode);
    void openCamera();

    ScannerCubit& m_cubit;
    CacheManager& m_cache;
    Scheduler& m_scheduler;
    Clock m_clock;
    ScannerHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    CrossFadeStack* m_centre = nullptr;
    QScrollArea* m_keypadArea = nullptr;
    OnScreenKeypad* m_keypad = nullptr;
    ScannerBottomBar* m_bottomBar = nullptr;
    BarcodeScannerListener* m_listener = nullptr;
    std::optional<Scheduler::TimerId> m_clockTimer;
    ScannerStatus m_lastStatus;
    int m_subscription = 0;
};

} // namespace tavrin
