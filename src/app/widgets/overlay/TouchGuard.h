#pragma once

#include <QWidget>
#include <chrono>

namespace tavrin {

// An invisible patch over the place where a banner just was. A finger aimed at the banner's close button a
// moment after the banner left would otherwise press whatever lies below (the header's gear); the patch takes
// such touches for a short time, and a gesture that began on it ends on it even when the time is up.
class TouchGuard final : public QWidget {
    Q_OBJECT
public:
    TouchGuard(QRect area, std::chrono::milliseconds hold, QWidget* window);

    static constexpr std::chrono::milliseconds kHold{500};

protected:
    bool event(QEvent* event) override;

private:
    void finishIfIdle();

    bool m_pressed = false;
    bool m_expired = false;
};

} // namespace tavrin
