#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tavrin {

// Registers the fonts embedded from resources/fonts once per process and makes the text face the default.
// Every text and icon is drawn with these faces only, so what the kiosk shows does not depend on the
// machine's fonts.
class FontLoader {
public:
    static void loadEmbeddedFonts();
    // Noto Sans in the six weights the screens use (400, 500, 600, 700, 800, 900).
    static QString textFamily();
    // DejaVu Sans Mono (400, 700): scanned and typed barcodes.
    static QString monospaceFamily();
    static QString iconFamily();
    // The resource paths of every embedded face.
    static QStringList embeddedFiles();
    // The text family followed by the monospace one, which draws the few signs the text face lacks (⌫, ✓), so
    // a glyph never falls back to a face of the machine's.
    static QStringList textFamilies();
    // The embedded monospace face at a pixel size and weight.
    static QFont monospace(int pixelSize, int weight);
};

} // namespace tavrin
