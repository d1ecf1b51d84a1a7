#pragma once

#include "app/theme/ThemeData.h"
#include "app/theme/TouchTheme.h"

#include <QString>

namespace tavrin {

// The kiosk's one theme: a light Material 3 look with a sky-blue primary colour.
class AppTheme {
public:
    // Built anew on every read, so nobody can change the shared value.
    static ThemeData lightTheme();

    // Every named colour of the screens; one read-only value for the process.
    static const Palette& palette();

    // The touch controls' colours and text styles; one read-only value for the process.
    static const TouchTheme& touch();

    // A colour as a style-sheet rgba(...) value, alpha included.
    static QString cssColor(const QColor& color);

    // The Qt style sheet that gives standard widgets (inputs, buttons, dialogs, cards) the theme's shapes.
    static QString styleSheet(const ThemeData& theme);
};

} // namespace tavrin
