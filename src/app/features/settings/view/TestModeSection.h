#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tavrin {

class AuthCubit;
class CacheManager;
class DatabaseManager;
class OverlayDialog;
class SettingsSwitchRow;
class TestModeEntryCard;

// The last part of the settings dialog: the "Test Modu" switch behind the access code and, while test mode is
// on, the entries that open the database viewer and reset the terminal. The settings dialog is watched, not
// owned: every step after a wait checks that it is still open.
class TestModeSection final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        CacheManager& cache;
        AuthCubit& auth;
        DatabaseManager& database;
        QString accessCode;
    };

    TestModeSection(OverlayDialog* settingsDialog, Services services, QWidget* parent = nullptr);

    bool isTestMode() const { return m_testMode; }
    // On asks for the access code first and stores the flag only after the right one; off asks nothing.
    QCoro::Task<void> toggleTestMode(bool on);
    QCoro::Task<void> handleResetUserAndData();

private:
    void showTestMode(bool on);

    QPointer<OverlayDialog> m_settingsDialog;
    Services m_services;
    bool m_testMode = false;
    SettingsSwitchRow* m_switch = nullptr;
    QWidget* m_entries = nullptr;
};

} // namespace tavrin
