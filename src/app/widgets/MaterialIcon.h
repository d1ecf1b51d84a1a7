#pragma once

#include <QChar>
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tavrin {

// Code points of the Material Icons font used by the screens.
namespace icons {
inline constexpr char16_t qrCodeScanner = 0xf206;
inline constexpr char16_t settings = 0xe8b8;
inline constexpr char16_t sell = 0xf05b;
inline constexpr char16_t store = 0xe8d1;
inline constexpr char16_t sync = 0xe627;
inline constexpr char16_t logout = 0xe9ba;
inline constexpr char16_t search = 0xe8b6;
inline constexpr char16_t keyboard = 0xe312;
inline constexpr char16_t backspace = 0xe14a;
inline constexpr char16_t checkCircle = 0xe86c;
inline constexpr char16_t error = 0xe000;
inline constexpr char16_t inventory = 0xe1a1;
inline constexpr char16_t deleteForever = 0xe92b;
inline constexpr char16_t shoppingCart = 0xe8cc;
inline constexpr char16_t close = 0xe5cd;
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t chevronLeft = 0xe5cb;
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t storage = 0xe1db;
inline constexpr char16_t tableChart = 0xe265;
inline constexpr char16_t cancel = 0xe5c9;
inline constexpr char16_t infoOutline = 0xe88f;
inline constexpr char16_t errorOutline = 0xe001;
inline constexpr char16_t checkCircleOutline = 0xe92d;
inline constexpr char16_t warningAmber = 0xf083;
inline constexpr char16_t developerMode = 0xe1b0;
inline constexpr char16_t keyboardCapslock = 0xe318;
inline constexpr char16_t dialpad = 0xe0bc;
inline constexpr char16_t photoCamera = 0xe412;
inline constexpr char16_t person = 0xe7fd;
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t keyboardHide = 0xe31a;
inline constexpr char16_t visibility = 0xe8f4;
inline constexpr char16_t visibilityOff = 0xe8f5;
inline constexpr char16_t login = 0xea77;
inline constexpr char16_t warning = 0xe002;
inline constexpr char16_t arrowDropDown = 0xe5c5;
} // namespace icons

class MaterialIcon {
public:
    // The icon font at a pixel size; font merging is off so a missing glyph never shows as a letter.
    static QFont font(int pixelSize);
    static QString text(char16_t codePoint) { return QString(QChar(codePoint)); }
    // A label showing one icon, centred, in the given colour.
    static QLabel* label(char16_t codePoint, int pixelSize, const QColor& color, QWidget* parent);
};

} // namespace tavrin
