#pragma once

#include "core/features/auth/AuthState.h"
#include "core/state/Cubit.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace tavrin {

// The one place that decides between the two main screens: the kiosk screen while the sign-in status is
// authenticated, the sign-in screen for every other status. A switch replaces the screen; nothing is stacked,
// so each sign-in gets a new kiosk screen and each sign-out a new sign-in screen.
class AuthGate final : public QWidget {
    Q_OBJECT
public:
    using ScreenFactory = std::function<QWidget*()>;

    AuthGate(Cubit<AuthState>& auth, ScreenFactory signIn, ScreenFactory kiosk, QWidget* parent = nullptr);

    QWidget* screen() const { return m_screen; }
    bool showsKiosk() const { return m_showsKiosk; }

private:
    void follow(const AuthState& state);

    ScreenFactory m_signIn;
    ScreenFactory m_kiosk;
    QStackedLayout* m_stack = nullptr;
    QPointer<QWidget> m_screen;
    bool m_showsKiosk = false;
};

} // namespace tavrin
