#include "app/theme/FontLoader.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

// Resources live in a static archive for the tests; referencing them keeps the linker from dropping them.
static void initFontResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace tavrin {

namespace {

QString g_textFamily = QStringLiteral("Noto Sans");
QString g_iconFamily = QStringLiteral("Material Icons");

QString addFont(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        std::fprintf(stderr, "[FontLoader] Yazı tipi yüklenemedi: %s\n", qPrintable(path));
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

void FontLoader::loadEmbeddedFonts() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    initFontResources();
    const QString text = addFont(QStringLiteral(":/fonts/NotoSans-Regular.ttf"));
    addFont(QStringLiteral(":/fonts/NotoSans-Bold.ttf"));
    const QString icons = addFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    if (!text.isEmpty()) {
        g_textFamily = text;
    }
    if (!icons.isEmpty()) {
        g_iconFamily = icons;
    }
    QFont base(g_textFamily);
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

QString FontLoader::textFamily() {
    return g_textFamily;
}

QString FontLoader::iconFamily() {
    return g_iconFamily;
}

} // namespace tavrin
