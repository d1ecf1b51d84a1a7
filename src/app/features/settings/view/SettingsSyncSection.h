#pragma once

#include <QDateTime>
#include <QWidget>
#include <optional>

class QLabel;

namespace tavrin {

class IconTextButton;
class LoadingSpinner;
class ScannerState;
class SyncProgressBar;

// The synchronization part of the settings dialog: how many products are stored and when the last run was,
// the button that starts a run, and while one runs its progress bar and text. It draws the kiosk state it is
// given; the button's touch comes out as `syncRequested`.
class SettingsSyncSection final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSyncSection(QWidget* parent = nullptr);

    void showState(const ScannerState& state);

    static QString statusLine(qint64 products, const std::optional<QDateTime>& lastSync);

    IconTextButton* button() const { return m_button; }
    QString buttonText() const;
    SyncProgressBar* progressBar() const { return m_bar; }
    QLabel* progressText() const { return m_progressText; }

signals:
    void syncRequested();

private:
    IconTextButton* buildButton();

    IconTextButton* m_button = nullptr;
    LoadingSpinner* m_spinner = nullptr;
    QLabel* m_status = nullptr;
    SyncProgressBar* m_bar = nullptr;
    QLabel* m_progressText = nullptr;
};

} // namespace tavrin
