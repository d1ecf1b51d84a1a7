/*
 * Draws a button as one tinted card: an icon tile on the left, an arrow on the right and one or
 * two lines of text between them. The tints come from a single colour at different alpha values.
 * sizeHint and paintEvent measure the same text styles with the same gap, so a change to one has
 * to be made in the other too.
 */
#include "app/features/settings/view/TestModeEntryCard.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/RaisedSurface.h"

#include <QFontMetrics>
#include <QPainter>

namespace tavrin {

namespace {

constexpr int kPadding = 14;
constexpr int kTile = 44;
constexpr qreal kRadius = 14;

TextStyle titleStyle(const QColor& color) {
    return {16, QFont::Bold, color};
}

TextStyle lineStyle() {
    return {13, QFont::Normal, AppTheme::touch().slate600};
}

// The colour is taken by value, so the caller's colour keeps its own alpha.
QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

} // namespace

TestModeEntryCard::TestModeEntryCard(Look look, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(std::move(look)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setText(m_look.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fixed vertical policy follows sizeHint; the minimum also keeps a tight layout from
    // squeezing the card below its content.
    setMinimumHeight(sizeHint().height());
}

QSize TestModeEntryCard::sizeHint() const {
    int text = QFontMetrics(titleStyle(m_look.color).font()).height();
    if (!m_look.line.isEmpty()) {
        text += 2 + QFontMetrics(lineStyle().font()).height();
    }
    // The taller of tile and text sets the height: text of up to 44 pixels gives 2 * 14 + 44 = 72.
    return {320, 2 * kPadding + qMax(kTile, text)};
}

void TestModeEntryCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor& color = m_look.color;
    const QColor face = isDown() ? withAlpha(color, 40) : withAlpha(color, 18);
    paintOutlinedSurface(p, QRectF(rect()), kRadius, face, withAlpha(color, 90), 1);

    const QRect tile(kPadding, (height() - kTile) / 2, kTile, kTile);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(color, 36));
    p.drawRoundedRect(QRectF(tile), 10, 10);
    p.setPen(color);
    p.setFont(MaterialIcon::font(26));
    p.drawText(tile, Qt::AlignCenter, MaterialIcon::text(m_look.icon));

    constexpr int kArrow = 28;
    const QRect arrow(width() - kPadding - kArrow, 0, kArrow, height());
    p.setFont(MaterialIcon::font(kArrow));
    p.drawText(arrow, Qt::AlignCenter, MaterialIcon::text(icons::chevronRight));

    // QRect::right() is the last pixel inside the tile, 14 + 44 - 1 = 57, so 1 is added before the
    // gap of 14 and the text starts at 72.
    const int left = tile.right() + 1 + 14;
    // On a card 320 wide the arrow starts at 278, which leaves 278 - 8 - 72 = 198 for the text;
    // longer text is elided.
    const int textWidth = arrow.left() - 8 - left;
    const TextStyle title = titleStyle(color);
    const QFontMetrics titleMetrics(title.font());
    const TextStyle line = lineStyle();
    const QFontMetrics lineMetrics(line.font());
    const int block = titleMetrics.height() + (m_look.line.isEmpty() ? 0 : 2 + lineMetrics.height());
    int top = (height() - block) / 2;
    p.setFont(title.font());
    p.setPen(title.color);
    p.drawText(QRect(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_look.title, Qt::ElideRight, textWidth));
    if (!m_look.line.isEmpty()) {
        top += titleMetrics.height() + 2;
        p.setFont(line.font());
        p.setPen(line.color);
        p.drawText(QRect(left, top, textWidth, lineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   lineMetrics.elidedText(m_look.line, Qt::ElideRight, textWidth));
    }
}

} // namespace tavrin
