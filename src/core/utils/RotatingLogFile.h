#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace tavrin {

// A log file that never grows beyond a bound: when the next line would take the file past `maxBytes`, it
// becomes <name>.1 (the older ones move up, the oldest beyond `keep` files is dropped) and a new one starts.
// Lines may come from any thread.
class RotatingLogFile {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kKeep = 5;

    explicit RotatingLogFile(QString directory, QString name = QStringLiteral("tavrin.log"),
                             qint64 maxBytes = kMaxBytes, int keep = kKeep);

    // False when the line could not be written (folder not writable, full disk); the next line tries again.
    bool append(const QString& line);

    // The last `count` lines over the file and its rotated predecessors, oldest first.
    static QStringList tail(const QString& directory, int count,
                            const QString& name = QStringLiteral("tavrin.log"), int keep = kKeep);

private:
    bool openIfClosed();
    void rotate();
    QString pathOf(int generation) const;

    QMutex m_mutex;
    QString m_directory;
    QString m_name;
    qint64 m_maxBytes;
    int m_keep;
    QFile m_file;
};

} // namespace tavrin
