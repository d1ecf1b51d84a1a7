#pragma once

#include "app/main/CursorAutoHide.h"
#include "engine/NativeComponents.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace tavrin {

// The window rules of a kiosk left alone in a store (the kiosk_mode setting or --kiosk): the pointer hidden
// while it is still, and a request to close the window (a keyboard shortcut, the window manager) answered
// with the access-code keypad over `context`; only the exact code closes it. Full screen without frame is the
// window preparation's part.
class KioskSession final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kCloseTitle = "Uygulamayı Kapat";

    KioskSession(engine::WindowManagement& window, QWidget* context, QString accessCode,
                 Scheduler& scheduler = Scheduler::instance());
    ~KioskSession() override;

    const CursorAutoHide& cursor() const { return m_cursor; }

private:
    QCoro::Task<void> askToClose();

    engine::WindowManagement& m_window;
    QPointer<QWidget> m_context;
    QString m_accessCode;
    CursorAutoHide m_cursor;
    bool m_asking = false;
};

} // namespace tavrin
