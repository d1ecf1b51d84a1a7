#pragma once

#include <QChar>
#include <QFont>
#include <QString>

namespace tavrin {

// Code points of the Material Icons font used by the screens.
namespace icons {
inline constexpr char16_t qrCodeScanner = 0xf206;
inline constexpr char16_t settings = 0xe8b8;
inline constexpr char16_t sell = 0xf05b;
inline constexpr char16_t store = 0xe8d1;
inline constexpr char16_t sync = 0xe627;
inline constexpr char16_t search = 0xe8b6;
inline constexpr char16_t keyboard = 0xe312;
inline constexpr char16_t backspace = 0xe14a;
inline constexpr char16_t checkCircle = 0xe86c;
inline constexpr char16_t error = 0xe000;
inline constexpr char16_t inventory = 0xe1a1;
inline constexpr char16_t shoppingCart = 0xe8cc;
} // namespace icons

class MaterialIcon {
public:
    // The icon font at a pixel size; font merging is off so a missing glyph never shows as a letter.
    static QFont font(int pixelSize);
    static QString text(char16_t codePoint) { return QString(QChar(codePoint)); }
};

} // namespace tavrin
