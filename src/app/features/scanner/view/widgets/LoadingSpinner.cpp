#include "app/features/scanner/view/widgets/LoadingSpinner.h"

#include <QPainter>
#include <chrono>

namespace tavrin {

namespace {
constexpr std::chrono::milliseconds kFrame{33};
constexpr int kStepDegrees = 12;
constexpr int kArcDegrees = 270;
} // namespace

LoadingSpinner::LoadingSpinner(int diameter, qreal lineWidth, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(Scheduler::instance())
    , m_lineWidth(lineWidth)
    , m_color(std::move(color)) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

LoadingSpinner::~LoadingSpinner() {
    stop();
}

void LoadingSpinner::showEvent(QShowEvent*) {
    if (!m_timer) {
        m_timer = m_scheduler.periodic(kFrame, [this] {
            m_angle = (m_angle + kStepDegrees) % 360;
            update();
        });
    }
}

void LoadingSpinner::hideEvent(QHideEvent*) {
    stop();
}

void LoadingSpinner::stop() {
    if (m_timer) {
        m_scheduler.cancel(*m_timer);
        m_timer.reset();
    }
}

void LoadingSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = m_lineWidth / 2 + 1;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.drawArc(ring, -m_angle * 16, kArcDegrees * 16);
}

} // namespace tavrin
