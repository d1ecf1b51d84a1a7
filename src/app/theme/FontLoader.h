#pragma once

#include <QString>

namespace tavrin {

// Registers the embedded text and icon fonts once per process and makes the text font the default.
class FontLoader {
public:
    static void loadEmbeddedFonts();
    static QString textFamily();
    static QString iconFamily();
};

} // namespace tavrin
