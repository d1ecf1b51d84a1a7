#include "app/main/TavrinApp.h"

#include "app/features/auth/view/LoginView.h"
#include "app/features/scanner/view/ScannerView.h"
#include "app/main/AppStateHolders.h"
#include "app/main/AuthGate.h"
#include "app/main/KioskAdministration.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/DatabaseManager.h"
#include "core/features/auth/AuthCubit.h"
#include "core/features/scanner/ScannerCubit.h"

#include <QLocale>
#include <QPainter>
#include <QStackedLayout>

namespace tavrin {

namespace {

// The kiosk screen on the process-wide services; it runs the holder's init itself.
QWidget* kioskScreen(AppStateHolders& states) {
    auto* screen = new ScannerView(states.scanner());
    connectKioskAdministration(*screen, states.scanner(),
                               {CacheManager::instance(), states.auth(), DatabaseManager::instance(),
                                DeploymentConfig::current().accessCode});
    return screen;
}

} // namespace

TavrinApp::TavrinApp(QWidget* parent)
    : TavrinApp(std::make_unique<AppStateHolders>(), kioskScreen, parent) {}

TavrinApp::TavrinApp(std::unique_ptr<AppStateHolders> holders, KioskFactory kiosk, QWidget* parent)
    : QWidget(parent)
    , m_theme(AppTheme::lightTheme())
    , m_holders(std::move(holders)) {
    setObjectName(QStringLiteral("tavrinApp"));
    setWindowTitle(QString::fromUtf8(kTitle));
    // The kiosk supports one locale; numbers are formatted by the code, never by the locale.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setStyleSheet(AppTheme::styleSheet(m_theme));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    AppStateHolders& states = *m_holders;
    setHome(new AuthGate(
        states.auth(), [&states] { return new LoginView(states.auth()); },
        [&states, kiosk = std::move(kiosk)] { return kiosk(states); }));
}

TavrinApp::~TavrinApp() {
    // Screens and dialogs go before the holders they listen to.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_home = nullptr;
}

void TavrinApp::setHome(QWidget* home) {
    if (m_home != nullptr) {
        m_stack->removeWidget(m_home);
        m_home->deleteLater();
    }
    m_home = home;
    m_stack->addWidget(home);
    m_stack->setCurrentWidget(home);
    // The new screen is raised by the stack; open dialogs and banners must stay above it.
    if (OverlayHost* overlay = OverlayHost::find(this)) {
        overlay->restack();
    }
}

void TavrinApp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_theme.scaffoldBackground);
}

} // namespace tavrin
