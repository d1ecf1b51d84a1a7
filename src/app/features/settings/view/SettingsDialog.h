#pragma once

#include "app/features/settings/view/TestModeSection.h"
#include "app/widgets/overlay/DialogCompletion.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "core/models/AppSettingsModel.h"

#include <QCoroTask>
#include <variant>

class QPushButton;
class QScrollArea;

namespace tavrin {

class ScannerCubit;
class SettingsInfoCard;
class SettingsSwitchRow;
class SettingsSyncSection;
class TimeoutChips;

// The operator's panel over the kiosk screen: who the terminal is signed in for, the local data with a button
// that synchronizes at once, the product display time-out, the scan beep and the test-mode section; at the
// bottom sign-out and "Kaydet". Every change is stored the moment it is made, so a scan under the open dialog
// already uses it and every way of closing keeps it; "Kaydet" only closes and confirms.
class SettingsDialog final : public OverlayDialog {
    Q_OBJECT
public:
    using Services = TestModeSection::Services;
    using Completion = DialogCompletion<std::monostate>;

    // Opens the dialog over the window of `context` on the kiosk's own state holder and completes when it has
    // closed, whichever way.
    static QCoro::Task<void> show(QWidget* context, ScannerCubit& scanner, Services services);
    // The same without waiting; the overlay owns the dialog.
    static SettingsDialog* open(QWidget* context, ScannerCubit& scanner, Services services);

    const Completion& completion() const { return m_completion; }

    SettingsSyncSection* syncSection() const { return m_sync; }
    TimeoutChips* timeoutChips() const { return m_chips; }
    QScrollArea* scrollArea() const { return m_scroll; }

    QSize panelSize(QSize window) const override;

    static constexpr int kMaxWidth = 580;
    static constexpr int kMaxHeight = 680;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsDialog(ScannerCubit& scanner, Services services);
    QWidget* buildTitleRow();
    QWidget* buildColumn();
    QWidget* buildBottomRow();
    // Shows the new record at once and stores it without waiting; the last change wins. A write that does
    // not reach the disk is said at once, in red.
    void updateSettings(AppSettingsModel model);
    QCoro::Task<void> storeSettings(AppSettingsModel model);
    // Closes with the confirmation once every change is on disk; otherwise says so and stays open.
    QCoro::Task<void> save();
    // Asks, then wants the access code; only then closes and signs out.
    QCoro::Task<void> signOut();

    ScannerCubit& m_scanner;
    Services m_services;
    AppSettingsModel m_settings;
    Completion m_completion;
    QWidget* m_titleRow = nullptr;
    QWidget* m_bottomRow = nullptr;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    SettingsInfoCard* m_info = nullptr;
    SettingsSyncSection* m_sync = nullptr;
    TimeoutChips* m_chips = nullptr;
    SettingsSwitchRow* m_sound = nullptr;
};

} // namespace tavrin
