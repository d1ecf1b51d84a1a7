#pragma once

// Colours and text styles of the table browser page and its dialogs.

#include "app/theme/ThemeData.h"

#include <QColor>
#include <QString>

namespace tavrin::tableBrowser {

// The theme's slate and notice values (plain constants: a namespace-scope value must not depend on another
// file's statics at start-up).
inline const QColor indigo{0xFF6366F1};
inline const QColor pageBackground{0xFFF1F5F9};
inline const QColor border{0xFFE2E8F0};
inline const QColor headerFill{0xFFF8FAFC};
inline const QColor nearBlack{0xFF1E293B};
inline const QColor grey{0xFF94A3B8};
inline const QColor iconGrey{0xFF64748B};
inline const QColor nameFill{0xFFF1F1F1};
inline const QColor errorRed{0xFFEF4444};

inline const TextStyle title{20, QFont::Bold, nearBlack};
inline const TextStyle cell{14, QFont::Normal, nearBlack};
inline const TextStyle columnHeader{14, QFont::Bold, nearBlack};
inline const TextStyle pagerLabel{16, QFont::Bold, indigo};
inline const TextStyle emptyText{18, QFont::Normal, iconGrey};
inline const TextStyle detailTitle{20, QFont::Bold, nearBlack};
inline const TextStyle detailName{14, QFont::Bold, nearBlack};
inline const TextStyle detailValue{14, QFont::Normal, nearBlack};

// Thin rounded scroll bars for a finger-scrolled area (appended to the area's own style sheet).
inline QString scrollBarStyle() {
    return QStringLiteral("QScrollBar:vertical { width: 10px; background: transparent; margin: 2px; }"
                          "QScrollBar:horizontal { height: 10px; background: transparent; margin: 2px; }"
                          "QScrollBar::handle { background: #CBD5E1; border-radius: 3px; }"
                          "QScrollBar::handle:vertical { min-height: 32px; }"
                          "QScrollBar::handle:horizontal { min-width: 32px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}

} // namespace tavrin::tableBrowser
