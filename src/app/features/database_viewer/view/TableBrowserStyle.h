#pragma once

// Text styles of the table browser page and its dialogs (their colours: AppTheme::palette()).

#include "app/theme/AppTheme.h"

#include <QColor>
#include <QString>

namespace tavrin::tableBrowser {

// A text style in one of the palette's colours.
inline TextStyle styled(int pixelSize, int weight, QColor Palette::*color) {
    return {pixelSize, weight, AppTheme::palette().*color};
}
inline TextStyle title() {
    return styled(20, QFont::Bold, &Palette::slate800);
}
inline TextStyle cell() {
    return styled(14, QFont::Normal, &Palette::slate800);
}
inline TextStyle columnHeader() {
    return styled(14, QFont::Bold, &Palette::slate800);
}
inline TextStyle pagerLabel() {
    return styled(16, QFont::Bold, &Palette::indigo500);
}
inline TextStyle emptyText() {
    return styled(18, QFont::Normal, &Palette::slate500);
}
inline TextStyle detailTitle() {
    return styled(20, QFont::Bold, &Palette::slate800);
}
inline TextStyle detailName() {
    return styled(14, QFont::Bold, &Palette::slate800);
}
inline TextStyle detailValue() {
    return styled(14, QFont::Normal, &Palette::slate800);
}

// Thin rounded scroll bars for a finger-scrolled area (appended to the area's own style sheet).
inline QString scrollBarStyle() {
    return QStringLiteral("QScrollBar:vertical { width: 10px; background: transparent; margin: 2px; }"
                          "QScrollBar:horizontal { height: 10px; background: transparent; margin: 2px; }"
                          "QScrollBar::handle { background: %1; border-radius: 3px; }"
                          "QScrollBar::handle:vertical { min-height: 32px; }"
                          "QScrollBar::handle:horizontal { min-width: 32px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(AppTheme::cssColor(AppTheme::palette().slate300));
}

} // namespace tavrin::tableBrowser
