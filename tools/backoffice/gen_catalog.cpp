// tavrin-catalog-gen: writes a deterministic catalogue for the development back office, and optionally the
// simple product pictures it refers to.
//   tavrin-catalog-gen --count 320 --out sample/catalog.json --images sample/storage
//   tavrin-catalog-gen --count 100000 --out /tmp/catalog-100k.json

#include "CatalogGenerator.h"

#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <fstream>

namespace {

// One small flat picture per product group: a coloured tile with a light package shape.
bool writePicture(const QString& path, int index) {
    QImage image(96, 96, QImage::Format_RGB32);
    // The modulo keeps the hue in Qt's 0 to 359 range: index 13 gives 377 % 360 = 17.
    image.fill(QColor::fromHsv((index * 29) % 360, 140, 210));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    QPainterPath shape;
    switch (index % 3) {
    case 0: // bottle
        shape.addRoundedRect(QRectF(34, 30, 28, 52), 8, 8);
        shape.addRect(QRectF(42, 14, 12, 18));
        break;
    case 1: // box
        shape.addRoundedRect(QRectF(22, 26, 52, 52), 6, 6);
        break;
    default: // round pack
        shape.addEllipse(QRectF(20, 20, 56, 56));
        break;
    }
    painter.drawPath(shape);
    painter.end();
    return image.save(path, "PNG");
}

// Creates storageDir/items with any missing parents, then draws one file per catalogue picture
// name. The position in the list decides the look, so reordering the names changes the pictures:
// index 4 gives hue 4 * 29 = 116 and shape 4 % 3 = 1, the box. The first failure ends the loop,
// and files already written stay.
bool writePictures(const QString& storageDir) {
    const QDir dir(storageDir + QStringLiteral("/items"));
    if (!dir.mkpath(QStringLiteral("."))) {
        return false;
    }
    const QStringList names = tavrin::CatalogGenerator::pictureNames();
    for (int i = 0; i < names.size(); ++i) {
        if (!writePicture(dir.filePath(names[i]), i)) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is constructed, because the constructor picks the
    // platform plugin; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a deterministic back-office catalogue."));
    parser.addHelpOption();
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Products of company 1."),
                                         QStringLiteral("N"), QStringLiteral("320"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Catalogue file to write."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Random seed."),
                                        QStringLiteral("S"),
                                        QString::number(tavrin::CatalogGenerator::defaultSeed));
    const QCommandLineOption imagesOption(QStringLiteral("images"),
                                          QStringLiteral("Also write the pictures below DIR/items/."),
                                          QStringLiteral("DIR"));
    parser.addOptions({countOption, outOption, seedOption, imagesOption});
    // Ends the program itself for --help or an unknown option, so the code below sees only options
    // declared above.
    parser.process(app);

    bool countOk = false;
    bool seedOk = false;
    const int count = parser.value(countOption).toInt(&countOk);
    const uint seed = parser.value(seedOption).toUInt(&seedOk);
    // A count of 0 is accepted. --out has no default, so it must be given; bad arguments exit with
    // 2, failed writes with 1.
    if (!countOk || count < 0 || !seedOk || !parser.isSet(outOption)) {
        std::fprintf(stderr, "usage: tavrin-catalog-gen --count N --out FILE [--seed S] [--images DIR]\n");
        return 2;
    }
    // Binary mode keeps newlines untranslated on Windows, and trunc replaces an existing file.
    std::ofstream out(parser.value(outOption).toStdString(), std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "tavrin-catalog-gen: cannot write %s\n",
                     parser.value(outOption).toUtf8().constData());
        return 1;
    }
    tavrin::CatalogGenerator(seed).write(out, count);
    // close() flushes the buffer and sets the stream's fail state if that goes wrong, so the check
    // has to follow it; a full disk may show only here.
    out.close();
    if (!out) {
        std::fprintf(stderr, "tavrin-catalog-gen: writing failed\n");
        return 1;
    }
    // Pictures come last: if they fail, the exit code is 1 but the finished catalogue stays on
    // disk.
    if (parser.isSet(imagesOption) && !writePictures(parser.value(imagesOption))) {
        std::fprintf(stderr, "tavrin-catalog-gen: cannot write pictures\n");
        return 1;
    }
    return 0;
}
