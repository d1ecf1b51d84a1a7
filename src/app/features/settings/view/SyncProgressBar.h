#pragma once

#include "core/state/Scheduler.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace tavrin {

// A thin progress bar: filled to a fraction when there is one, otherwise a segment that keeps sweeping across
// (a run that has not reported how far it is). The sweep moves on the scheduler, only while shown.
class SyncProgressBar final : public QWidget {
    Q_OBJECT
public:
    explicit SyncProgressBar(QColor color, QWidget* parent = nullptr);
    ~SyncProgressBar() override;

    // A fraction from 0 to 1; 0 or less, or not a number, shows the sweeping bar.
    void setProgress(double progress);
    bool isIndeterminate() const { return !m_fraction.has_value(); }
    // The filled part, when determinate.
    std::optional<double> fraction() const { return m_fraction; }
    // The sweeping segment's start, as a part of the width (tests see it move).
    qreal sweepPosition() const { return m_sweep; }

    QSize sizeHint() const override { return {200, kHeight}; }

    static constexpr int kHeight = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startSweep();
    void stopSweep();

    Scheduler& m_scheduler;
    QColor m_color;
    std::optional<double> m_fraction;
    qreal m_sweep = 0;
    std::optional<Scheduler::TimerId> m_timer;
};

} // namespace tavrin
