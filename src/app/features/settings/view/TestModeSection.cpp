/*
 * Builds the test mode switch with its two entry cards and runs the steps behind them.
 * showTestMode keeps the flag, the switch and the visible entries in agreement, while
 * toggleTestMode adds the access code and the saving around it. The steps are coroutines that can
 * outlast this widget, so members are not touched after a wait unless a QPointer shows that the
 * widget still exists.
 */
#include "app/features/settings/view/TestModeSection.h"

#include "app/features/database_viewer/view/DatabaseViewerView.h"
#include "app/features/settings/view/SettingsSwitchRow.h"
#include "app/features/settings/view/TerminalResetFlow.h"
#include "app/features/settings/view/TestModeEntryCard.h"
#include "app/features/settings/view/TestModePinDialog.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "core/cache/CacheManager.h"

#include <QVBoxLayout>

namespace tavrin {

// The cache, auth and database in Services are references and must outlive the section. The
// starting flag is read through m_services, which is declared before m_testMode and therefore
// already initialised.
TestModeSection::TestModeSection(OverlayDialog* settingsDialog, Services services, QWidget* parent)
    : QWidget(parent)
    , m_settingsDialog(settingsDialog)
    , m_services(std::move(services))
    , m_testMode(m_services.cache.getIsTestMode()) {
    setObjectName(QStringLiteral("testModeSection"));
    const NoticeColors& colors = AppTheme::touch().notice;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_switch = new SettingsSwitchRow(QStringLiteral("Test Modu"), colors.testMode,
                                     QStringLiteral("testModeRow"), this);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without an owner.
    connect(m_switch, &SettingsSwitchRow::toggleRequested, this, [this](bool on) { toggleTestMode(on); });
    column->addWidget(m_switch);

    m_entries = new QWidget(this);
    m_entries->setObjectName(QStringLiteral("testModeEntries"));
    auto* entries = new QVBoxLayout(m_entries);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(10);
    auto* viewer = new TestModeEntryCard(
        TestModeEntryCard::Look{colors.testMode, icons::storage, QStringLiteral("Database Viewer"),
                                QStringLiteral("Yerel SQLite veritabanı tablolarını görüntüle ve incele")},
        m_entries);
    viewer->setObjectName(QStringLiteral("databaseViewerEntry"));
    connect(viewer, &TestModeEntryCard::clicked, this,
            [this] { DatabaseViewerView::show(this, m_services.database); });
    entries->addWidget(viewer);
    auto* reset = new TestModeEntryCard(
        TestModeEntryCard::Look{
            colors.errorAlt, icons::deleteForever, QStringLiteral("Kullanıcıyı & Verileri Sıfırla"), {}},
        m_entries);
    reset->setObjectName(QStringLiteral("resetTerminalEntry"));
    connect(reset, &TestModeEntryCard::clicked, this, [this] { handleResetUserAndData(); });
    entries->addWidget(reset);
    column->addWidget(m_entries);
    // Packed at the top: when the entries go, the switch stays where the finger left it.
    column->setAlignment(Qt::AlignTop);

    // This comes last because it needs both the switch and the entries; it shows the cached flag
    // without saving it again.
    showTestMode(m_testMode);
}

void TestModeSection::showTestMode(bool on) {
    m_testMode = on;
    m_switch->setOn(on);
    m_entries->setVisible(on);
}

QCoro::Task<void> TestModeSection::toggleTestMode(bool on) {
    CacheManager& cache = m_services.cache;
    if (!on) {
        // The entries disappear before the save begins, and nothing after the wait uses the
        // section, so this branch needs no check that it still exists.
        showTestMode(false);
        auto storing = cache.saveIsTestMode(false);
        co_await storing;
        co_return;
    }
    // The section goes with the settings dialog, possibly while a step below waits.
    const QPointer<TestModeSection> self(this);
    auto asking = TestModePinDialog::ask(this, m_services.accessCode);
    const bool granted = co_await asking;
    // Testing self first matters, as this may already be deleted; a refused code leaves the flag
    // and the cache as they were.
    if (!self || !granted) {
        co_return;
    }
    self->showTestMode(true);
    auto storing = cache.saveIsTestMode(true);
    co_await storing;
    // By now the flag is saved, so a dialog closed during the save costs only the notice. self is
    // tested first because m_settingsDialog is its member.
    if (!self || !self->m_settingsDialog || !self->m_settingsDialog->isOpen()) {
        co_return;
    }
    CustomTopSnackbar::show(self, AppTheme::touch().notice.testMode,
                            QStringLiteral("Test modu başarıyla aktif edildi."), icons::developerMode);
}

QCoro::Task<void> TestModeSection::handleResetUserAndData() {
    // The flow receives its own copy of the pointer, and no member is used after the wait, so the
    // section may go while the reset runs.
    auto running = TerminalResetFlow::run(m_settingsDialog, m_services.auth);
    co_await running;
}

} // namespace tavrin
