#pragma once

#include "core/state/Scheduler.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QStackedLayout;

namespace tavrin {

// Shows one content at a time, centred, and cross-fades when the content changes. Each content carries a
// key: showing the key that is already shown refreshes the content in place, so a card that only changes a
// figure (a countdown) never fades. Runs on the scheduler's clock, so tests step the fade exactly.
//
// A fade paints two still pictures: the old content where it last was, the new one where the layout puts it,
// each taken once. The live widgets never paint under an opacity effect (which misplaces a card that has its
// own shadow effect, and paints the whole card and its shadow every frame); the new content is hidden until
// the fade ends.
class CrossFadeStack final : public QWidget {
    Q_OBJECT
public:
    using Build = std::function<QWidget*()>;
    // Refreshes the shown content from the new state; false when it cannot, and the content is then built
    // anew in place (still without a fade: the key did not change).
    using Update = std::function<bool(QWidget*)>;

    static constexpr std::chrono::milliseconds kDuration{300};
    static constexpr std::chrono::milliseconds kFrame{33};

    explicit CrossFadeStack(Scheduler& scheduler, QWidget* parent = nullptr);
    ~CrossFadeStack() override;

    void show(const QString& key, const Build& build, const Update& update);

    QString currentKey() const { return m_key; }
    QWidget* current() const;
    bool isFading() const { return m_timer.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A still picture of a content. The old content's stays where it was in the window, also when the stack
    // moves or resizes under it; the new content's follows its holder.
    struct Picture {
        QPixmap pixmap;
        QPoint windowPos;
        QRect source; // the holder's area it was taken from, to retake it when the layout moved the content
    };

    QWidget* wrap(QWidget* content);
    Picture take(QWidget* holder) const;
    static QRect pictureArea(QWidget* holder);
    qreal progress() const;
    void startFade(QWidget* incoming);
    void tick();
    void finishFade();
    void stopTimer();

    Scheduler& m_scheduler;
    QStackedLayout* m_stack = nullptr;
    QString m_key;
    QPointer<QWidget> m_holder;
    std::optional<Picture> m_outgoing;
    qreal m_outgoingFrom = 1.0; // its opacity when its fade-out began
    std::optional<Picture> m_incoming;
    qint64 m_fadeStartMs = 0;
    std::optional<Scheduler::TimerId> m_timer;
};

} // namespace tavrin
