#pragma once

// Colours, text styles and icons of the table browser page and its dialogs.

#include "app/theme/ThemeData.h"

#include <QColor>

namespace tavrin::tableBrowser {

inline const QColor indigo{0xFF6366F1};
inline const QColor pageBackground{0xFFF1F5F9};
inline const QColor barBackground{Qt::white};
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
inline const TextStyle searchText{16, QFont::Normal, nearBlack};
inline const TextStyle emptyText{18, QFont::Normal, iconGrey};
inline const TextStyle detailTitle{20, QFont::Bold, nearBlack};
inline const TextStyle detailName{14, QFont::Bold, nearBlack};
inline const TextStyle detailValue{14, QFont::Normal, nearBlack};

} // namespace tavrin::tableBrowser

namespace tavrin::browserIcons {
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t navigateBefore = 0xe408;
inline constexpr char16_t navigateNext = 0xe409;
inline constexpr char16_t tableRows = 0xe265; // table_chart
} // namespace tavrin::browserIcons
