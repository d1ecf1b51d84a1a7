#pragma once

#include "app/theme/ThemeData.h"

#include <QLabel>

namespace tavrin {

// A plain-text label in a theme text style (font and colour).
QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent);

} // namespace tavrin
