#pragma once

#include "core/state/Scheduler.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QStackedLayout;

namespace tavrin {

// Shows one content at a time, centred, and cross-fades when the content changes. Each content carries a
// key: showing the key that is already shown refreshes the content in place, so a card that only changes a
// figure (a countdown) never fades. Runs on the scheduler's clock, so tests step the fade exactly.
class CrossFadeStack final : public QWidget {
    Q_OBJECT
public:
    using Build = std::function<QWidget*()>;
    // Refreshes the shown content from the new state; false when it cannot, and the content is then built
    // anew in place (still without a fade: the key did not change).
    using Update = std::function<bool(QWidget*)>;

    static constexpr std::chrono::milliseconds kDuration{300};
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit CrossFadeStack(Scheduler& scheduler, QWidget* parent = nullptr);
    ~CrossFadeStack() override;

    void show(const QString& key, const Build& build, const Update& update);

    QString currentKey() const { return m_key; }
    QWidget* current() const;
    bool isFading() const { return m_timer.has_value(); }
    // The content fading out, while a fade runs.
    QWidget* outgoing() const;

private:
    struct Slot {
        QPointer<QWidget> holder;
        QPointer<QGraphicsOpacityEffect> effect;
        qreal from = 1.0; // the outgoing content's opacity when its fade-out began
    };

    Slot wrap(QWidget* content);
    void startFade(Slot incoming);
    void tick();
    void finishFade();
    void stopTimer();

    Scheduler& m_scheduler;
    QStackedLayout* m_stack = nullptr;
    QString m_key;
    Slot m_current;
    Slot m_outgoing;
    qint64 m_fadeStartMs = 0;
    std::optional<Scheduler::TimerId> m_timer;
};

} // namespace tavrin
