#include "app/features/scanner/view/CrossFadeStack.h"

#include "app/features/scanner/view/widgets/CardShadow.h"

#include <QEvent>
#include <QPainter>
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
    return contentOf(m_holder);
}

QWidget* CrossFadeStack::wrap(QWidget* content) {
    auto* holder = new QWidget(this);
    holder->setProperty(kContentProperty, QVariant::fromValue<QWidget*>(content));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, Qt::AlignCenter);
    m_stack->addWidget(holder);
    holder->installEventFilter(this); // paints the card's shadow
    return holder;
}

void CrossFadeStack::show(const QString& key, const Build& build, const Update& update) {
    if (m_holder && key == m_key) {
        if (update && update(current())) {
            m_incoming.reset(); // a picture of the new content taken before this change is out of date
            return;
        }
        // Same key, content that cannot follow the change: swap it at once, in the same holder.
        QWidget* old = current();
        QWidget* fresh = build();
        m_holder->layout()->replaceWidget(old, fresh);
        m_holder->setProperty(kContentProperty, QVariant::fromValue<QWidget*>(fresh));
        delete old;
        m_incoming.reset();
        return;
    }
    m_key = key;
    QWidget* incoming = wrap(build());
    if (!m_holder) {
        m_holder = incoming; // the first content appears without a fade
        m_stack->setCurrentWidget(incoming);
        return;
    }
    startFade(incoming);
}

QRect CrossFadeStack::pictureArea(QWidget* holder) {
    QWidget* content = contentOf(holder);
    if (!content) {
        return {};
    }
    // A hidden holder is not laid out by its resize events; its content is placed here.
    holder->layout()->setGeometry(holder->rect());
    const int m = CardShadow::kReach;
    return content->geometry().adjusted(-m, -m, m, m).intersected(holder->rect());
}

CrossFadeStack::Picture CrossFadeStack::take(QWidget* holder) const {
    const QRect area = pictureArea(holder);
    // Rendering works on the hidden holder as well, the card's shadow included (the holder paints it); not
    // the background: only the content fades, over the screen's own background.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(area.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    holder->render(&pixmap, QPoint(), QRegion(area), QWidget::DrawChildren);
    return Picture{pixmap, holder->mapTo(window(), area.topLeft()), area};
}

qreal CrossFadeStack::progress() const {
    return qBound(0.0, qreal(m_scheduler.nowMs() - m_fadeStartMs) / qreal(kDuration.count()), 1.0);
}

void CrossFadeStack::startFade(QWidget* incoming) {
    // A change during a fade drops what was already fading out; the content fading in fades out from where
    // it got to.
    const bool wasFading = isFading();
    m_outgoingFrom = wasFading ? progress() : 1.0;
    if (wasFading && m_incoming && m_incoming->source == pictureArea(m_holder)) {
        m_outgoing = m_incoming;
    } else {
        m_outgoing = take(m_holder);
    }
    m_incoming.reset();
    // The old content may be the one whose button started this change, so it goes once that has returned.
    m_stack->removeWidget(m_holder);
    m_holder->hide();
    m_holder->deleteLater();

    m_holder = incoming;
    m_stack->setCurrentWidget(incoming);
    incoming->hide(); // shown by the pictures until the fade ends

    // The first frame of the fade already shows a frame's worth of the new content: a product card is
    // visible in the frame right after its state, not one timer tick later.
    m_fadeStartMs = m_scheduler.nowMs() - kFrame.count();
    if (!m_timer) {
        m_timer = m_scheduler.periodic(kFrame, [this] { tick(); });
    }
    update();
}

void CrossFadeStack::tick() {
    if (progress() >= 1.0) {
        finishFade();
        return;
    }
    // Only where the pictures are; the rest of the centre did not change.
    if (!m_incoming || !m_holder) {
        update();
        return;
    }
    QRect area = QRect(m_holder->mapTo(this, m_incoming->source.topLeft()),
                       m_incoming->pixmap.deviceIndependentSize().toSize());
    if (m_outgoing) {
        area |= QRect(mapFrom(window(), m_outgoing->windowPos),
                      m_outgoing->pixmap.deviceIndependentSize().toSize());
    }
    update(area);
}

void CrossFadeStack::finishFade() {
    stopTimer();
    m_outgoing.reset();
    m_incoming.reset();
    if (m_holder) {
        m_holder->show();
    }
    update();
}

void CrossFadeStack::paintEvent(QPaintEvent*) {
    if (!isFading()) {
        return;
    }
    const qreal shown = progress();
    QPainter p(this);
    if (m_outgoing) {
        p.setOpacity(m_outgoingFrom * (1.0 - shown));
        p.drawPixmap(mapFrom(window(), m_outgoing->windowPos), m_outgoing->pixmap);
    }
    if (m_holder) {
        // Taken at the first paint, when the layout has placed the new content; again if it moved since.
        if (!m_incoming || m_incoming->source != pictureArea(m_holder)) {
            m_incoming = take(m_holder);
        }
        p.setOpacity(shown);
        p.drawPixmap(m_holder->mapTo(this, m_incoming->source.topLeft()), m_incoming->pixmap);
    }
}

bool CrossFadeStack::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        auto* holder = qobject_cast<QWidget*>(watched);
        if (QWidget* content = contentOf(holder)) {
            QPainter p(holder);
            p.setRenderHint(QPainter::Antialiasing);
            CardShadow::paintUnder(p, content);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CrossFadeStack::stopTimer() {
    if (m_timer) {
        m_scheduler.cancel(*m_timer);
        m_timer.reset();
    }
}

} // namespace tavrin
