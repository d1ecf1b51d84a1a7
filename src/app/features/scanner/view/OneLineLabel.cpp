/*
 * Draws one line of text, keeping the full string and shortening it afresh at each paint, so a
 * wider label shows more again.
 */
#include "app/features/scanner/view/OneLineLabel.h"

#include <QPainter>

namespace tavrin {

OneLineLabel::OneLineLabel(const QFont& font, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color)) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OneLineLabel::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    // The size hint follows the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QString OneLineLabel::shownText() const {
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width());
}

QSize OneLineLabel::sizeHint() const {
    // One spare pixel keeps rounding from eliding text at its hinted width.
    return {fontMetrics().horizontalAdvance(m_text) + 1, fontMetrics().height()};
}

QSize OneLineLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace tavrin
