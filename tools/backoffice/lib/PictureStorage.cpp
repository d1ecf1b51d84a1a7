/*
 * Answers a picture request with the file's bytes, or with one and the same 404 whatever the
 * cause. The path is first checked as text, then resolved on disk and compared with the resolved
 * root. The content type comes from the file suffix, not from the data.
 */
#include "PictureStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

namespace {

QByteArray contentTypeFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return "image/png";
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        return "image/jpeg";
    }
    if (suffix == QLatin1String("webp")) {
        return "image/webp";
    }
    if (suffix == QLatin1String("gif")) {
        return "image/gif";
    }
    return "application/octet-stream";
}

} // namespace

PictureStorage::PictureStorage(QString root)
    : m_root(std::move(root)) {}

HttpReply PictureStorage::serve(const QString& relativePath) const {
    const HttpReply notFound = HttpReply::message(404, QStringLiteral("Resim bulunamadı."));
    // Resolves symbolic links and gives an empty string when the folder does not exist.
    const QString rootPath = QFileInfo(m_root).canonicalFilePath();
    if (m_root.isEmpty() || rootPath.isEmpty() ||
        relativePath.split(QLatin1Char('/')).contains(QLatin1String(".."))) {
        return notFound;
    }
    // Resolved again after joining, so a link inside the root that leads outside it shows its real
    // target to the prefix test.
    const QString filePath = QFileInfo(QDir(rootPath).filePath(relativePath)).canonicalFilePath();
    QFile file(filePath);
    // The added slash matters: with root "/data/items", the path "/data/items2/a.png" would
    // otherwise pass.
    if (filePath.isEmpty() || !filePath.startsWith(rootPath + QLatin1Char('/')) ||
        !QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        return notFound;
    }
    HttpReply reply;
    reply.contentType = contentTypeFor(filePath);
    reply.body = file.readAll();
    return reply;
}

} // namespace tavrin
