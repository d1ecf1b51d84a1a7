/*
 * Lays out glyph and text as child labels in a row inside the button, whose own text stays empty;
 * the size hint therefore comes from the row, and changes to its content announce new geometry.
 */
#include "app/features/settings/view/IconTextButton.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/widgets/MaterialIcon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrin {

IconTextButton::IconTextButton(char16_t icon, const QString& label, TextStyle style, QWidget* parent)
    : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 0, 18, 0);
    m_row->setSpacing(8);
    m_icon = new QLabel(MaterialIcon::text(icon), this);
    // The glyph is 6 pixels larger than the text: a 16 pixel style gives a 22 pixel glyph.
    m_icon->setFont(MaterialIcon::font(style.pixelSize + 6));
    m_text = new QLabel(label, this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(style.font());
    for (QLabel* part : {m_icon, m_text}) {
        // Lets presses on the labels reach the button, which would otherwise miss them.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(part, 0, Qt::AlignVCenter);
    }
    setForeground(style.color);
}

QString IconTextButton::label() const {
    return m_text->text();
}

void IconTextButton::setLabel(const QString& label) {
    m_text->setText(label);
    updateGeometry();
}

void IconTextButton::setForeground(const QColor& color) {
    for (QLabel* part : {m_icon, m_text}) {
        part->setStyleSheet(
            QStringLiteral("color: %1; background: transparent; padding: 0;").arg(ScannerStyle::css(color)));
    }
}

void IconTextButton::addBeforeText(QWidget* widget) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The text's index is looked up on each call, so several added widgets stand in the order they
    // were added.
    m_row->insertWidget(m_row->indexOf(m_text), widget, 0, Qt::AlignVCenter);
    updateGeometry();
}

QSize IconTextButton::sizeHint() const {
    // Only the height has a floor: a row of 120 x 30 becomes 120 x 44.
    return m_row->sizeHint().expandedTo({0, 44});
}

} // namespace tavrin
