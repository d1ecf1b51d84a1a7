#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace tavrin {

// The deployment settings file as written: one "key = value" per line, "#" or ";" starting a comment. What
// cannot be taken (a section header, a line without "=", a key nobody reads) is left out with a warning that
// names the file and the line, so a typing mistake is seen instead of silently ignored.
class DeploymentConfigFile {
public:
    struct Value {
        QString text;
        int line = 0;
    };

    // A file that does not exist is empty without a warning; one that cannot be read gives one.
    static DeploymentConfigFile read(const QString& path);
    static DeploymentConfigFile parse(const QString& text, const QString& path);

    QString path;
    std::map<QString, Value> values;
    QStringList warnings;
};

} // namespace tavrin
