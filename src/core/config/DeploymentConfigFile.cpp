/*
 * Reads the settings file into a map from key to text and line number, gathering warnings on the
 * way. read() deals with the file itself and hands its text to parse(), which goes on after a bad
 * line, so one mistake does not cost the other settings. parse() opens no file; the path it gets
 * only labels the result and the warnings.
 */
#include "core/config/DeploymentConfigFile.h"

#include "core/config/DeploymentConfig.h"

#include <QFile>

namespace tavrin {

namespace {

// Takes off one matching pair. As parse() trims beforehand, quotes are the way to keep outer
// spaces; a lone quote or an unequal pair stays as written.
QString unquoted(QString value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

DeploymentConfigFile DeploymentConfigFile::read(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return DeploymentConfigFile{path, {}, {}};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return DeploymentConfigFile{
            path, {}, {QStringLiteral("%1: okunamadı (%2)").arg(path, file.errorString())}};
    }
    return parse(QString::fromUtf8(file.readAll()), path);
}

DeploymentConfigFile DeploymentConfigFile::parse(const QString& text, const QString& path) {
    DeploymentConfigFile result{path, {}, {}};
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const int number = index + 1;
        const QString line = lines[index].trimmed();
        const QString where = QStringLiteral("%1:%2").arg(path).arg(number);
        // A # or ; counts only at the start of the line; after a value it becomes part of that
        // value.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            result.warnings << QStringLiteral("%1: bölüm başlığı %2 yok sayıldı; ayarlar bölümsüz yazılır.")
                                   .arg(where, line);
            continue;
        }
        // The first = divides the line, so a value may contain more of them; a line such as "= 5"
        // has no key and is refused.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? QString() : line.left(equals).trimmed();
        if (key.isEmpty()) {
            result.warnings << QStringLiteral("%1: anlaşılmayan satır yok sayıldı (\"anahtar = değer\" "
                                              "bekleniyordu): %2")
                                   .arg(where, line);
            continue;
        }
        if (!DeploymentConfig::keys().contains(key)) {
            result.warnings << QStringLiteral("%1: bilinmeyen ayar \"%2\" yok sayıldı (bilinenler: %3).")
                                   .arg(where, key, DeploymentConfig::keys().join(QStringLiteral(", ")));
            continue;
        }
        if (const auto earlier = result.values.find(key); earlier != result.values.end()) {
            result.warnings << QStringLiteral("%1: \"%2\" %3. satırda da var; bu satırdaki geçerli.")
                                   .arg(where, key)
                                   .arg(earlier->second.line);
        }
        result.values[key] = Value{unquoted(line.mid(equals + 1).trimmed()), number};
    }
    return result;
}

} // namespace tavrin
