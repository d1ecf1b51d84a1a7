/*
 * Creates labels from a text style, either as plain text or with a fixed line height.
 */
#include "app/widgets/text/StyledLabel.h"

namespace tavrin {

QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this QLabel guesses the format, and text that looks like markup would be
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

QLabel* spacedLabel(const QString& text, const TextStyle& style, qreal lineHeight, QWidget* parent) {
    QLabel* label = styledLabel({}, style, parent);
    label->setTextFormat(Qt::RichText);
    // A style of 20 pixels with a line height of 1.4 gives 28 pixels. Escaping comes before the
    // line breaks are inserted, or their tags would be escaped too. The text is filled in last, so
    // a percent marker inside it is not replaced.
    label->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                       .arg(qRound(style.pixelSize * lineHeight))
                       .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    // Gives assistive tools the text without the markup.
    label->setAccessibleName(text);
    label->setWordWrap(true);
    return label;
}

} // namespace tavrin
