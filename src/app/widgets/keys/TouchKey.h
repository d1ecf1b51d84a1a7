#pragma once

#include "core/state/Scheduler.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace tavrin {

// One on-screen key: a raised rounded button that acts on the press (mouse or touch), never takes the
// keyboard focus away from the field being typed into, and shows its pressed look long enough to be seen.
class TouchKey final : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor face;
        QColor label;
        QFont font;
        qreal radius = 8;
    };

    explicit TouchKey(QString label, Look look, QWidget* parent = nullptr);
    ~TouchKey() override;

    void setLook(Look look);
    const Look& look() const { return m_look; }
    // True while the pressed look is shown (held down, or just tapped).
    bool showsPressed() const { return isDown() || m_flashTimer != 0; }

    // Keeps the pressed look this long after a quick tap.
    static constexpr std::chrono::milliseconds kPressedFlash{120};

signals:
    // Emitted once per press, at the moment the finger lands.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void press();
    void flash();

    Look m_look;
    Scheduler::TimerId m_flashTimer = 0;
};

} // namespace tavrin
