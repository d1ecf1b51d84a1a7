/*
 * Reads a file into memory and sorts the result into read, missing or failed. readFile drives the
 * overridable calls in a fixed order: open, read until the end or just past the limit, close.
 * Those calls leave their error in errno, so readFile must use it before it calls anything else.
 */
#include "core/cache/FileSystemCalls.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include <sys/stat.h>

namespace tavrin {

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

FileSystemCalls& FileSystemCalls::real() {
    static FileSystemCalls calls;
    return calls;
}

FileContent FileSystemCalls::readFile(const QString& path, qint64 limit) {
    const int fd = openForReading(path);
    if (fd < 0) {
        // Saved at once, since exists() below can overwrite errno.
        const int error = errno;
        // An open can report a file missing that is there (a failing disk, a network file system); only a
        // path that names nothing counts as missing.
        if (error == ENOENT && !exists(path)) {
            return FileContent{FileContent::Outcome::missing, {}, {}};
        }
        return FileContent{FileContent::Outcome::failed, {}, errorText(error)};
    }
    FileContent content{FileContent::Outcome::read, {}, {}};
    char buffer[16384];
    while (content.bytes.size() <= limit) {
        // With limit 32 and a 40-byte file, the first request is for 33 bytes and ends the loop. A
        // 32-byte file takes a second request, for 1 byte, which returns 0.
        const qint64 wanted = std::min<qint64>(sizeof buffer, limit + 1 - content.bytes.size());
        const qint64 got = readSome(fd, buffer, wanted);
        // A signal interrupted the read before any data came, so the same request is made again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Replaces the whole result, so the bytes read before the error cannot pass for a
            // complete, shorter file.
            content = FileContent{FileContent::Outcome::failed, {}, errorText(errno)};
            break;
        }
        if (got == 0) {
            break;
        }
        content.bytes.append(buffer, got);
    }
    closeFile(fd);
    return content;
}

#ifdef _WIN32
int FileSystemCalls::openForReading(const QString& path) {
    // Without _O_BINARY the C runtime would turn CR LF into LF and stop at a Ctrl-Z byte, which
    // would damage a binary key.
    return ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDONLY | _O_BINARY);
}
qint64 FileSystemCalls::readSome(int fd, char* buffer, qint64 size) {
    return ::_read(fd, buffer, static_cast<unsigned>(size));
}
void FileSystemCalls::closeFile(int fd) {
    ::_close(fd);
}
bool FileSystemCalls::exists(const QString& path) {
    struct _stat64 info {};
    return ::_wstat64(reinterpret_cast<const wchar_t*>(path.utf16()), &info) == 0;
}
#else
int FileSystemCalls::openForReading(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}
qint64 FileSystemCalls::readSome(int fd, char* buffer, qint64 size) {
    return ::read(fd, buffer, static_cast<size_t>(size));
}
void FileSystemCalls::closeFile(int fd) {
    ::close(fd);
}
bool FileSystemCalls::exists(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}
#endif

} // namespace tavrin
