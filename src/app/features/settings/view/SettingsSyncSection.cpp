/*
 * Shows the stored product count, the last synchronization, any problems and the progress of a
 * run. The constructor creates every widget once; showState then sets texts, colours and
 * visibility from its arguments alone, without remembering an earlier state. A touch on the button
 * only emits syncRequested: the button turns busy when a state that reports a running
 * synchronization is passed in.
 */
#include "app/features/settings/view/SettingsSyncSection.h"

#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/features/settings/view/IconTextButton.h"
#include "app/features/settings/view/SettingsStyle.h"
#include "app/features/settings/view/SyncProgressBar.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/text/StyledLabel.h"
#include "core/features/scanner/ScannerState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {
const QString kIdleText = QStringLiteral("Şimdi Güncelle");
const QString kBusyText = QStringLiteral("İndiriliyor...");
// Case matters in this pattern: MM is the month and mm the minutes.
const QString kTimePattern = QStringLiteral("dd.MM.yyyy HH:mm");

// A missing time and an invalid one both read as not yet done, so no blank follows "Son: ".
QString lastSyncText(const std::optional<QDateTime>& lastSync) {
    return lastSync && lastSync->isValid() ? lastSync->toString(kTimePattern)
                                           : QStringLiteral("Henüz yapılmadı");
}

// A red, wrapped line under the status: what went wrong, hidden while nothing did.
QLabel* redLine(const QString& name, QWidget* parent) {
    QLabel* line = styledLabel(QString(), {14, QFont::Medium, AppTheme::palette().red}, parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    // Starts hidden so that an empty line takes no room in the layout; showState reveals it when
    // there is something to say.
    line->hide();
    return line;
}
} // namespace

SettingsSyncSection::SettingsSyncSection(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("settingsSyncSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        SettingsStyle::heading(QStringLiteral("Veri Senkronizasyonu"), QStringLiteral("syncHeading"), this));
    m_status = SettingsStyle::bodyLine(QString(), QStringLiteral("syncStatusLine"), this);
    texts->addWidget(m_status);
    m_problem = redLine(QStringLiteral("syncDatabaseProblem"), this);
    texts->addWidget(m_problem);
    m_failure = redLine(QStringLiteral("syncFailureLine"), this);
    texts->addWidget(m_failure);
    top->addLayout(texts, 1);
    top->addWidget(buildButton(), 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_bar = new SyncProgressBar(AppTheme::palette().accent, this);
    m_bar->setObjectName(QStringLiteral("syncProgressBar"));
    column->addWidget(m_bar);
    m_progressText = styledLabel(QString(), {14, QFont::Medium, AppTheme::palette().accent}, this);
    m_progressText->setObjectName(QStringLiteral("syncProgressText"));
    m_progressText->setWordWrap(true);
    column->addWidget(m_progressText);

    // A default state fills the labels and settles what is visible before the owner passes in a
    // real one. It has to come last, as showState uses every widget created above.
    showState(ScannerState());
}

// Sets m_button and m_spinner as well as returning the button, so it must run before the first
// showState.
IconTextButton* SettingsSyncSection::buildButton() {
    m_button = new IconTextButton(icons::sync, kIdleText, {15, QFont::Bold, Qt::white}, this);
    m_button->setObjectName(QStringLiteral("syncNowButton"));
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; padding: 0; }"
                       "QPushButton:pressed { background: %2; }"
                       "QPushButton:disabled { background: %3; }")
            .arg(ScannerStyle::css(AppTheme::palette().accent),
                 ScannerStyle::css(AppTheme::palette().accent.darker(115)),
                 ScannerStyle::css(AppTheme::palette().slate200)));
    // The spinner is a child of the button and sits before its text; showState shows either it or
    // the icon.
    m_spinner = new LoadingSpinner(18, 2.5, AppTheme::palette().slate500, m_button);
    m_button->addBeforeText(m_spinner);
    connect(m_button, &QPushButton::clicked, this, &SettingsSyncSection::syncRequested);
    return m_button;
}

// 1250 products and no run so far give "Kayıtlı Ürün: 1250 | Son: Henüz yapılmadı".
QString SettingsSyncSection::statusLine(qint64 products, const std::optional<QDateTime>& lastSync) {
    return QStringLiteral("Kayıtlı Ürün: ") + QString::number(products) + QStringLiteral(" | Son: ") +
           lastSyncText(lastSync);
}

QString SettingsSyncSection::unreadStatusLine(const std::optional<QDateTime>& lastSync) {
    return QStringLiteral("Kayıtlı Ürün: okunamadı | Son: ") + lastSyncText(lastSync);
}

QString SettingsSyncSection::failureLine(const SyncFailure& failure) {
    return QStringLiteral("Son hata: ") + failure.time.toString(kTimePattern) + QStringLiteral(" – ") +
           failure.message;
}

QString SettingsSyncSection::buttonText() const {
    return m_button->label();
}

// Each call redraws everything, so calls may come in any order and as often as wanted. Leaving out
// lastFailure hides the failure line, so a caller that wants it kept has to pass the failure every
// time.
void SettingsSyncSection::showState(const ScannerState& state,
                                    const std::optional<SyncFailure>& lastFailure) {
    const bool busy = state.isSyncing();
    const QString& problem = state.databaseProblem();
    // A database problem replaces the count with "okunamadı", so a figure that was not read is not
    // shown as if it were real; the time of the last run stays.
    m_status->setText(problem.isEmpty() ? statusLine(state.totalProductsInDb(), state.lastSyncTime())
                                        : unreadStatusLine(state.lastSyncTime()));
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_failure->setText(lastFailure ? failureLine(*lastFailure) : QString());
    m_failure->setVisible(lastFailure.has_value());
    // A disabled button emits no clicks, so no second request can come from here while a run is
    // shown.
    m_button->setEnabled(!busy);
    m_button->setLabel(busy ? kBusyText : kIdleText);
    // The colour follows the background: white on the accent colour, grey on the pale fill that
    // the style sheet uses for the disabled button.
    m_button->setForeground(busy ? AppTheme::palette().slate500 : QColor(Qt::white));
    m_button->iconLabel()->setVisible(!busy);
    m_spinner->setVisible(busy);
    m_bar->setVisible(busy);
    m_bar->setProgress(state.syncProgress());
    const std::optional<QString>& text = state.syncProgressText();
    m_progressText->setText(text.value_or(QString()));
    // All three conditions count: text still present in the state after a run stays hidden, and
    // during a run a missing or empty text leaves no blank line under the bar.
    m_progressText->setVisible(busy && text.has_value() && !text->isEmpty());
}

} // namespace tavrin
