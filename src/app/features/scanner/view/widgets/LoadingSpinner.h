#pragma once

#include "core/state/Scheduler.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace tavrin {

// A turning arc, shown while something loads. Turns only while visible.
class LoadingSpinner final : public QWidget {
    Q_OBJECT
public:
    LoadingSpinner(int diameter, qreal lineWidth, QColor color, QWidget* parent = nullptr);
    ~LoadingSpinner() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stop();

    Scheduler& m_scheduler;
    qreal m_lineWidth;
    QColor m_color;
    int m_angle = 0;
    std::optional<Scheduler::TimerId> m_timer;
};

} // namespace tavrin
