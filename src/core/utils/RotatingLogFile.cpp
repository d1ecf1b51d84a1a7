/*
 * Appends lines to a size-limited file and shifts full files to numbered names. append() holds the
 * mutex throughout, and openIfClosed() and rotate() rely on that. The file stays open between
 * lines and is closed only to rotate or after a failed write.
 */
#include "core/utils/RotatingLogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <algorithm>

namespace tavrin {

namespace {

// Generation 0 is the file being written, "tavrin.log"; generation 1 is "tavrin.log.1", and higher
// numbers are older.
QString generationPath(const QString& directory, const QString& name, int generation) {
    const QString file = generation == 0 ? name : QStringLiteral("%1.%2").arg(name).arg(generation);
    return QDir(directory).filePath(file);
}

} // namespace

RotatingLogFile::RotatingLogFile(QString directory, QString name, qint64 maxBytes, int keep)
    : m_directory(std::move(directory))
    , m_name(std::move(name))
    , m_maxBytes(maxBytes)
    , m_keep(std::max(keep, 1)) {}

QString RotatingLogFile::pathOf(int generation) const {
    return generationPath(m_directory, m_name, generation);
}

bool RotatingLogFile::openIfClosed() {
    if (m_file.isOpen()) {
        return true;
    }
    // Runs at every reopening, so a folder that is still missing gets created then.
    QDir().mkpath(m_directory);
    m_file.setFileName(pathOf(0));
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void RotatingLogFile::rotate() {
    m_file.close();
    // QFile::rename does not overwrite, so the oldest goes first and the rest move from the top
    // down. With 5 files, .4 is removed, .3 becomes .4, and so on until the current file becomes
    // .1.
    QFile::remove(pathOf(m_keep - 1));
    for (int generation = m_keep - 2; generation >= 0; --generation) {
        QFile::rename(pathOf(generation), pathOf(generation + 1));
    }
}

bool RotatingLogFile::append(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    const QMutexLocker lock(&m_mutex);
    if (!openIfClosed()) {
        return false;
    }
    // With a limit of 100 and 90 bytes in the file, a line of 10 bytes, newline included, still
    // fits and one of 11 rotates. An empty file takes a line of whatever length, as rotating would
    // not help.
    if (m_file.size() > 0 && m_file.size() + bytes.size() > m_maxBytes) {
        rotate();
        if (!openIfClosed()) {
            return false;
        }
    }
    const bool written = m_file.write(bytes) == bytes.size() && m_file.flush();
    // Closing makes the next append open the file afresh.
    if (!written) {
        m_file.close();
    }
    return written;
}

QStringList RotatingLogFile::tail(const QString& directory, int count, const QString& name, int keep) {
    QStringList lines;
    for (int generation = 0; generation < keep && lines.size() < count; ++generation) {
        QFile file(generationPath(directory, name, generation));
        if (!file.open(QIODevice::ReadOnly)) {
            break;
        }
        // Files are read from the newest back, each placed before the lines gathered so far. If 3
        // lines are wanted and the files hold 2 and 5, the 7 lines are cut to the last 3.
        QStringList older = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        older.append(lines);
        lines = std::move(older);
    }
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

} // namespace tavrin
