#pragma once

#include "core/state/Scheduler.h"

#include <QObject>
#include <chrono>

namespace tavrin {

// Hides the mouse pointer of the whole application once it has not moved for kIdle and shows it again at the
// next movement. Touches do not count as movement: a touch screen's kiosk keeps the pointer hidden. The
// pointer is shown again when the object goes.
class CursorAutoHide final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kIdle{3000};

    explicit CursorAutoHide(Scheduler& scheduler = Scheduler::instance());
    ~CursorAutoHide() override;

    bool isHidden() const { return m_hidden; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moved();
    void check();
    void watchFor(std::chrono::milliseconds delay);

    Scheduler& m_scheduler;
    Scheduler::TimerId m_timer = 0;
    qint64 m_lastMoveMs = 0;
    bool m_hidden = false;
};

} // namespace tavrin
