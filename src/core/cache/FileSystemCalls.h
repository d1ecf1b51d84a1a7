#pragma once

#include <QByteArray>
#include <QString>

namespace tavrin {

// What reading a whole file found.
struct FileContent {
    enum class Outcome { read, missing, failed };
    Outcome outcome = Outcome::failed;
    QByteArray bytes; // read: the content
    QString error;    // failed: why
};

// The calls through which the preferences and the credential key are read. Only a file that does not exist
// counts as missing: a passing failure (too many open files, a read error) must never look like "no file",
// or the caller would start over and write over what is intact. Tests derive from it to fail chosen calls.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    static FileSystemCalls& real();

    // At most limit + 1 bytes, so a longer file shows as longer than the limit.
    FileContent readFile(const QString& path, qint64 limit);

protected:
    // As POSIX open(path, O_RDONLY), read() and close(): -1 with errno set on failure.
    virtual int openForReading(const QString& path);
    virtual qint64 readSome(int fd, char* buffer, qint64 size);
    virtual void closeFile(int fd);
    // Whether something is at `path` (a second opinion on an open that said "no such file").
    virtual bool exists(const QString& path);
};

} // namespace tavrin
