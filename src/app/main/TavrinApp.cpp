#include "app/main/TavrinApp.h"

#include "app/main/StartupHome.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/overlay/OverlayHost.h"

#include <QLocale>
#include <QPainter>
#include <QStackedLayout>

namespace tavrin {

TavrinApp::TavrinApp(QWidget* parent)
    : QWidget(parent)
    , m_theme(AppTheme::lightTheme()) {
    setObjectName(QStringLiteral("tavrinApp"));
    setWindowTitle(QString::fromUtf8(kTitle));
    // The kiosk supports one locale; numbers are formatted by the code, never by the locale.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setStyleSheet(AppTheme::styleSheet(m_theme));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    setHome(new StartupHome(m_theme));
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
