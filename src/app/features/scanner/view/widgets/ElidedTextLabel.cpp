/*
 * Breaks text into at most a given number of lines and draws them itself. layoutFor() is the one
 * place where lines are broken; the reported height, the elision query and the painting all go
 * through it, so they agree for the same width. Nothing is cached, so a new font or width needs no
 * invalidation.
 */
#include "app/features/scanner/view/widgets/ElidedTextLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace tavrin {

// The limit is raised to at least 1: with 0, layoutFor() would wait for a line count of -1 and
// never cut the text.
ElidedTextLabel::ElidedTextLabel(QString text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_maxLines(qMax(1, maxLines)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedTextLabel::setColor(const QColor& color) {
    m_color = color;
    update();
}

ElidedTextLabel::Layout ElidedTextLabel::layoutFor(int width) const {
    Layout result;
    if (width <= 0 || m_text.isEmpty()) {
        return result;
    }
    const QFontMetrics metrics(font());
    QTextLayout layout(m_text, font());
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (result.lines.size() == m_maxLines - 1) {
            // The last allowed line takes everything left, cut with an ellipsis when it does not fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            // `rest` has its whitespace collapsed before the comparison, so trailing or doubled
            // spaces alone don't count as elided. With a limit of 1 this branch handles the first
            // line at once.
            const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            result.elided = shown != rest;
            result.lines << shown;
            break;
        }
        result.lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
}

QStringList ElidedTextLabel::shownLines() const {
    return layoutFor(width()).lines;
}

bool ElidedTextLabel::isElided() const {
    return layoutFor(width()).elided;
}

// Empty text or a width of 0 yields no lines but still reserves the height of one.
int ElidedTextLabel::heightForWidth(int width) const {
    const int lines = qMax(1, static_cast<int>(layoutFor(width).lines.size()));
    return lines * QFontMetrics(font()).lineSpacing();
}

// Asks for the whole text on one line; when the layout grants less, heightForWidth() supplies the
// height for the wrapped lines.
QSize ElidedTextLabel::sizeHint() const {
    // Rounded up: a width rounded down would be a fraction short of the text and cut it.
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(m_text)) + 1, QFontMetrics(font()).lineSpacing()};
}

// Room for about four characters, so a long text doesn't keep its layout from shrinking.
QSize ElidedTextLabel::minimumSizeHint() const {
    return {QFontMetrics(font()).averageCharWidth() * 4, QFontMetrics(font()).lineSpacing()};
}

void ElidedTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    // The same line step as in heightForWidth(), so the drawn lines fill exactly the height
    // reported there.
    const int lineSpacing = QFontMetrics(font()).lineSpacing();
    int y = 0;
    for (const QString& line : shownLines()) {
        painter.drawText(QRect(0, y, width(), lineSpacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineSpacing;
    }
}

} // namespace tavrin
