/*
 * Registers the embedded font files with Qt, records the family names they report and sets the
 * application's default font. loadEmbeddedFonts() does this once and needs the QGuiApplication to
 * exist; the getters then read the recorded names. Called earlier, or after a face failed to load,
 * they return the preset names.
 */
#include "app/theme/FontLoader.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

// Resources live in a static archive for the tests; referencing them keeps the linker from dropping them.
static void initFontResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stay above
    // tavrin.
    Q_INIT_RESOURCE(fonts);
}

namespace tavrin {

namespace {

QString g_textFamily = QStringLiteral("Noto Sans");
QString g_monospaceFamily = QStringLiteral("DejaVu Sans Mono");
QString g_iconFamily = QStringLiteral("Material Icons");

// The first face of each list matters: addFaces() takes the family name from it alone.
const char* const kTextFaces[] = {"NotoSans-Regular", "NotoSans-Medium",    "NotoSans-SemiBold",
                                  "NotoSans-Bold",    "NotoSans-ExtraBold", "NotoSans-Black"};
const char* const kMonospaceFaces[] = {"DejaVuSansMono", "DejaVuSansMono-Bold"};
const char* const kIconFace = "MaterialIcons-Regular";

QString resourcePath(const char* face) {
    return QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(face));
}

// Adds one face and returns its family name (empty when it could not be read).
QString addFont(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    // A face that cannot be loaded is reported and skipped, so start-up goes on with the other
    // faces.
    if (id < 0) {
        std::fprintf(stderr, "[FontLoader] Yazı tipi yüklenemedi: %s\n", qPrintable(path));
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

template <std::size_t N> void addFaces(const char* const (&faces)[N], QString& family) {
    for (const char* face : faces) {
        const QString name = addFont(resourcePath(face));
        // This compares pointers, not text, which works because face is a copy of the array's own
        // element.
        if (face == faces[0] && !name.isEmpty()) {
            family = name;
        }
    }
}

} // namespace

void FontLoader::loadEmbeddedFonts() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    // Set before loading, so a later call does not retry faces that failed.
    loaded = true;
    // The :/fonts/ paths resolve only once the resources are registered.
    initFontResources();
    addFaces(kTextFaces, g_textFamily);
    addFaces(kMonospaceFaces, g_monospaceFamily);
    const QString icons = addFont(resourcePath(kIconFace));
    if (!icons.isEmpty()) {
        g_iconFamily = icons;
    }
    // Built last, so that textFamilies() returns the names just recorded.
    QFont base;
    base.setFamilies(textFamilies());
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

QString FontLoader::textFamily() {
    return g_textFamily;
}

QString FontLoader::monospaceFamily() {
    return g_monospaceFamily;
}

QString FontLoader::iconFamily() {
    return g_iconFamily;
}

QStringList FontLoader::embeddedFiles() {
    QStringList files;
    for (const char* face : kTextFaces) {
        files << resourcePath(face);
    }
    for (const char* face : kMonospaceFaces) {
        files << resourcePath(face);
    }
    files << resourcePath(kIconFace);
    return files;
}

QStringList FontLoader::textFamilies() {
    return {g_textFamily, g_monospaceFamily};
}

QFont FontLoader::monospace(int pixelSize, int weight) {
    QFont font;
    // The reverse of textFamilies(): the text face only fills in for signs the monospace face
    // lacks.
    font.setFamilies({g_monospaceFamily, g_textFamily});
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace tavrin
