#pragma once

#include "core/cache/SyncFailure.h"

#include <QDateTime>
#include <QWidget>
#include <optional>

class QLabel;

namespace tavrin {

class IconTextButton;
class LoadingSpinner;
class ScannerState;
class SyncProgressBar;

// The synchronization part of the settings dialog: how many products are stored and when the last run was
// (or, in red, why the database could not be read), the last failed run while it is newer than that, the
// button that starts a run, and while one runs its progress bar and text. It draws the kiosk state and
// failure it is given; the button's touch comes out as `syncRequested`.
class SettingsSyncSection final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSyncSection(QWidget* parent = nullptr);

    void showState(const ScannerState& state, const std::optional<SyncFailure>& lastFailure = std::nullopt);

    static QString statusLine(qint64 products, const std::optional<QDateTime>& lastSync);
    // The same when the stored figures could not be read: no count that is not known.
    static QString unreadStatusLine(const std::optional<QDateTime>& lastSync);
    static QString failureLine(const SyncFailure& failure);

    IconTextButton* button() const { return m_button; }
    QString buttonText() const;
    SyncProgressBar* progressBar() const { return m_bar; }
    QLabel* progressText() const { return m_progressText; }
    QLabel* databaseProblem() const { return m_problem; }
    QLabel* failureText() const { return m_failure; }

signals:
    void syncRequested();

private:
    IconTextButton* buildButton();

    IconTextButton* m_button = nullptr;
    LoadingSpinner* m_spinner = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_problem = nullptr;
    QLabel* m_failure = nullptr;
    SyncProgressBar* m_bar = nullptr;
    QLabel* m_progressText = nullptr;
};

} // namespace tavrin
