#pragma once

#include "app/theme/ThemeData.h"

#include <QLabel>

namespace tavrin {

// A plain-text label in a theme text style (font and colour).
QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent);

// A word-wrapped label of plain text (line breaks kept) whose lines stand `lineHeight` times the style's size
// apart, as a design's "line height 1.4" means: Qt's own percentage counts from the font's line spacing,
// which is itself about 1.4 times the size. The label's accessible name is the plain text.
QLabel* spacedLabel(const QString& text, const TextStyle& style, qreal lineHeight, QWidget* parent = nullptr);

} // namespace tavrin
