#include "core/cache/AtomicFile.h"

#include <QFile>
#include <QSaveFile>
#include <chrono>
#include <thread>

namespace tavrin {

namespace {

struct ReplaceFailure {
    QString reason;
    bool renameRefused = false;
};

// Windows refuses to rename over a file that any process has open, even for the moment another kiosk process
// takes to read it after a change; that refusal passes once the reader is done, so the write is tried again
// for a short while. Elsewhere a rename does not care about readers, and one try is all there is.
#ifdef Q_OS_WIN
constexpr int kReplaceAttempts = 40;
#else
constexpr int kReplaceAttempts = 1;
#endif
constexpr auto kPauseBeforeRetry = std::chrono::milliseconds(25);

std::optional<ReplaceFailure> writeAndReplace(const QString& path, const QByteArray& bytes,
                                              QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return ReplaceFailure{file.errorString()};
    }
    // QSaveFile buffers: a write that does not fit on the disk may fail only when the buffer is flushed, and
    // commit() would still put the short file in place of the old one. So flush and check before committing.
    const bool written = file.setPermissions(permissions) && file.write(bytes) == bytes.size() &&
                         file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return ReplaceFailure{reason};
    }
    if (!file.commit()) {
        return ReplaceFailure{file.errorString(), file.error() == QFileDevice::RenameError};
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> replaceFileAtomically(const QString& path, const QByteArray& bytes,
                                             QFileDevice::Permissions permissions) {
    for (int attempt = 1;; ++attempt) {
        const std::optional<ReplaceFailure> failure = writeAndReplace(path, bytes, permissions);
        if (!failure) {
            return std::nullopt;
        }
        if (!failure->renameRefused || attempt >= kReplaceAttempts) {
            return failure->reason;
        }
        std::this_thread::sleep_for(kPauseBeforeRetry);
    }
}

std::optional<QString> removeFileIfPresent(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.remove()) {
        return std::nullopt;
    }
    return file.errorString();
}

} // namespace tavrin
