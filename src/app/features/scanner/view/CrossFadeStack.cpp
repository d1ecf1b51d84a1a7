#include "app/features/scanner/view/CrossFadeStack.h"

#include <QGraphicsOpacityEffect>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {
constexpr char kContentProperty[] = "crossFadeContent";

QWidget* contentOf(const QPointer<QWidget>& holder) {
    return holder ? holder->property(kContentProperty).value<QWidget*>() : nullptr;
}
} // namespace

CrossFadeStack::CrossFadeStack(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler) {
    setObjectName(QStringLiteral("crossFadeStack"));
    m_stack = new QStackedLayout(this);
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

CrossFadeStack::~CrossFadeStack() {
    stopTimer();
}

QWidget* CrossFadeStack::current() const {
    return contentOf(m_current.holder);
}

QWidget* CrossFadeStack::outgoing() const {
    return contentOf(m_outgoing.holder);
}

CrossFadeStack::Slot CrossFadeStack::wrap(QWidget* content) {
    // The opacity goes on a holder: the cards keep their own effect (the shadow) underneath.
    auto* holder = new QWidget(this);
    holder->setProperty(kContentProperty, QVariant::fromValue<QWidget*>(content));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, Qt::AlignCenter);
    m_stack->addWidget(holder);
    return Slot{holder, nullptr, 1.0};
}

void CrossFadeStack::show(const QString& key, const Build& build, const Update& update) {
    if (m_current.holder && key == m_key) {
        if (update && update(current())) {
            return;
        }
        // Same key, content that cannot follow the change: swap it at once, in the same holder.
        QWidget* old = current();
        QWidget* fresh = build();
        m_current.holder->layout()->replaceWidget(old, fresh);
        m_current.holder->setProperty(kContentProperty, QVariant::fromValue<QWidget*>(fresh));
        delete old;
        return;
    }
    m_key = key;
    Slot incoming = wrap(build());
    if (!m_current.holder) {
        m_current = incoming; // the first content appears without a fade
        m_stack->setCurrentWidget(incoming.holder);
        return;
    }
    startFade(incoming);
}

void CrossFadeStack::startFade(Slot incoming) {
    // A change during a fade drops what was already fading out; the content fading in fades out from where
    // it got to.
    delete m_outgoing.holder;
    m_outgoing = m_current;
    if (!m_outgoing.effect) {
        m_outgoing.effect = new QGraphicsOpacityEffect(m_outgoing.holder);
        m_outgoing.holder->setGraphicsEffect(m_outgoing.effect);
    }
    m_outgoing.from = m_outgoing.effect->opacity();

    m_current = incoming;
    m_current.effect = new QGraphicsOpacityEffect(m_current.holder);
    m_current.effect->setOpacity(0.0);
    m_current.holder->setGraphicsEffect(m_current.effect);
    m_stack->setCurrentWidget(m_current.holder); // on top

    // The first frame of the fade already shows a frame's worth of the new content: a product card is
    // visible in the frame right after its state, not one timer tick later.
    m_fadeStartMs = m_scheduler.nowMs() - kFrame.count();
    tick();
    if (!m_timer) {
        m_timer = m_scheduler.periodic(kFrame, [this] { tick(); });
    }
}

void CrossFadeStack::tick() {
    const qreal progress =
        qBound(0.0, qreal(m_scheduler.nowMs() - m_fadeStartMs) / qreal(kDuration.count()), 1.0);
    if (progress >= 1.0) {
        finishFade();
        return;
    }
    if (m_current.effect) {
        m_current.effect->setOpacity(progress);
    }
    if (m_outgoing.effect) {
        m_outgoing.effect->setOpacity(m_outgoing.from * (1.0 - progress));
    }
}

void CrossFadeStack::finishFade() {
    stopTimer();
    delete m_outgoing.holder;
    m_outgoing = {};
    // Fully shown content paints directly again, without the effect's off-screen pass.
    if (m_current.holder) {
        m_current.holder->setGraphicsEffect(nullptr);
    }
    m_current.effect = nullptr;
}

void CrossFadeStack::stopTimer() {
    if (m_timer) {
        m_scheduler.cancel(*m_timer);
        m_timer.reset();
    }
}

} // namespace tavrin
