/*
 * Builds a QFont from a style's size and weight; the family stays the application default and the
 * colour is left out.
 */
#include "app/theme/ThemeData.h"

namespace tavrin {

QFont TextStyle::font() const {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

} // namespace tavrin
