#pragma once

#include "app/theme/ThemeData.h"

#include <QPushButton>

class QHBoxLayout;
class QLabel;

namespace tavrin {

// A push button showing a glyph of the icon font before its text, both in one colour. The glyph and the text
// are child labels, so another child (a spinner) can stand in for the glyph.
class IconTextButton final : public QPushButton {
    Q_OBJECT
public:
    IconTextButton(char16_t icon, const QString& label, TextStyle style, QWidget* parent = nullptr);

    QString label() const;
    void setLabel(const QString& label);
    void setForeground(const QColor& color);
    QLabel* iconLabel() const { return m_icon; }
    // Puts a widget between the glyph and the text (shown and hidden by the caller).
    void addBeforeText(QWidget* widget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QHBoxLayout* m_row = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace tavrin
