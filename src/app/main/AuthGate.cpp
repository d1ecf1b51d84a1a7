#include "app/main/AuthGate.h"

#include "app/widgets/overlay/OverlayHost.h"

#include <QDebug>
#include <QStackedLayout>

namespace tavrin {

AuthGate::AuthGate(Cubit<AuthState>& auth, ScreenFactory signIn, ScreenFactory kiosk, QWidget* parent)
    : QWidget(parent)
    , m_signIn(std::move(signIn))
    , m_kiosk(std::move(kiosk)) {
    setObjectName(QStringLiteral("authGate"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    auth.listen(this, [this](const AuthState& state) { follow(state); });
    // The first screen follows the state the holder already has: no screen in between.
    follow(auth.state());
}

void AuthGate::follow(const AuthState& state) {
    const bool kiosk = state.status() == AuthStatus::authenticated;
    if (m_screen && kiosk == m_showsKiosk) {
        return;
    }
    m_showsKiosk = kiosk;
    if (QWidget* old = m_screen) {
        // Later: the old screen may be the one whose code published this state.
        m_stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    qDebug().noquote() << QStringLiteral("[AuthGate] Ekran: ") +
                              (kiosk ? QStringLiteral("kiosk") : QStringLiteral("giriş"));
    m_screen = kiosk ? m_kiosk() : m_signIn();
    m_stack->addWidget(m_screen);
    m_stack->setCurrentWidget(m_screen);
    // Dialogs and banners stay above the new screen.
    if (OverlayHost* overlay = OverlayHost::find(this)) {
        overlay->restack();
    }
}

} // namespace tavrin
