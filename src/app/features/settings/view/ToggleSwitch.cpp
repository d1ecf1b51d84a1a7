/*
 * Paints a two-position switch and turns a click into a request for the opposite position.
 * Clicking leaves m_on alone, so the picture changes through setOn, which repaints on a real
 * change and emits nothing back.
 */
#include "app/features/settings/view/ToggleSwitch.h"

#include "app/features/settings/view/SettingsStyle.h"

#include <QPainter>

namespace tavrin {

ToggleSwitch::ToggleSwitch(QColor activeColor, QWidget* parent)
    : QAbstractButton(parent)
    , m_active(std::move(activeColor)) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kWidth, kHeight);
    connect(this, &QAbstractButton::clicked, this, [this] { emit toggleRequested(!m_on); });
}

void ToggleSwitch::setOn(bool on) {
    if (m_on != on) {
        m_on = on;
        update();
    }
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 on each side so that the outline, 2 wide and centred on the edge, is not clipped.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    p.setPen(m_on ? Qt::NoPen : QPen(AppTheme::palette().slate400, 2));
    p.setBrush(m_on ? m_active : AppTheme::palette().slate200);
    p.drawRoundedRect(track, radius, radius);
    // The thumb grows when on, as touch switches do, so the position reads at a glance.
    const qreal thumb = m_on ? track.height() - 8 : track.height() - 14;
    // At 56 by 32 the track is 54 by 30 with radius 15: the thumb is 22 across when on, 16 when
    // off, centred 15 from its end.
    const qreal centreX = m_on ? track.right() - radius : track.left() + radius;
    p.setPen(Qt::NoPen);
    p.setBrush(m_on ? QColor(Qt::white) : AppTheme::palette().slate400);
    p.drawEllipse(QPointF(centreX, track.center().y()), thumb / 2, thumb / 2);
}

} // namespace tavrin
