/*
 * Takes over the window's close requests and answers each with a keypad coroutine that closes the
 * window itself once the code is accepted. The pointer hiding runs alongside in m_cursor.
 */
#include "app/main/KioskSession.h"

#include "app/features/settings/view/TestModePinDialog.h"

#include <QDebug>
#include <QWidget>

namespace tavrin {

KioskSession::KioskSession(engine::WindowManagement& window, QWidget* context, QString accessCode,
                           Scheduler& scheduler)
    : m_window(window)
    , m_context(context)
    , m_accessCode(std::move(accessCode))
    , m_cursor(scheduler) {
    m_window.setCloseRequestHandler([this] { askToClose(); });
    qInfo().noquote() << QStringLiteral(
        "[KioskSession] Kiosk oturumu: tam ekran, çerçevesiz; pencere yalnızca "
        "erişim koduyla kapanır.");
}

KioskSession::~KioskSession() {
    // The handler captures this object, so it is removed before the object goes.
    m_window.setCloseRequestHandler({});
}

QCoro::Task<void> KioskSession::askToClose() {
    // One keypad at a time, however often the close keys are pressed.
    if (m_asking || !m_context) {
        co_return;
    }
    m_asking = true;
    // The session can end while the keypad is open; no member may be touched after the wait until
    // this pointer has been checked.
    QPointer<KioskSession> self(this);
    auto asking = TestModePinDialog::ask(m_context, m_accessCode, QString::fromUtf8(kCloseTitle));
    const bool allowed = co_await asking;
    if (!self) {
        co_return;
    }
    // Cleared for either answer, so a refused request can be followed by another.
    m_asking = false;
    if (allowed) {
        qInfo().noquote() << QStringLiteral("[KioskSession] Erişim kodu girildi: pencere kapanıyor.");
        m_window.close();
    }
}

} // namespace tavrin
