#include "core/cache/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

namespace tavrin {

std::optional<QString> replaceFileAtomically(const QString& path, const QByteArray& bytes,
                                             QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // QSaveFile buffers: a write that does not fit on the disk may fail only when the buffer is flushed, and
    // commit() would still put the short file in place of the old one. So flush and check before committing.
    const bool written = file.setPermissions(permissions) && file.write(bytes) == bytes.size() &&
                         file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> removeFileIfPresent(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.remove()) {
        return std::nullopt;
    }
    return file.errorString();
}

} // namespace tavrin
