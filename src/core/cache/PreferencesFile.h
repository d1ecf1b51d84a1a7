#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tavrin {

class CredentialSeal;

// The preferences as one JSON object in one file, replaced atomically (mode 0600) so a crash or a failed
// write leaves either the old or the new file; an empty store is no file. Values under the sealed keys are
// written only in sealed form; in memory they are plain. Blocking: runs on the preferences writer's thread.
class PreferencesFile {
public:
    PreferencesFile(QString directory, QStringList sealedKeys);
    ~PreferencesFile();

    QString path() const;

    // The stored values. A file that cannot be read or parsed is renamed aside (kept for inspection) and
    // an empty store results; a sealed value that cannot be opened is left out.
    QJsonObject load();
    // None when the values are on disk, else why not (the previous file is then untouched).
    std::optional<QString> save(const QJsonObject& values);

private:
    void moveAside(const QString& reason);
    QJsonValue sealValue(const QJsonValue& plain);
    QJsonValue openValue(const QJsonValue& stored);

    QString m_directory;
    QStringList m_sealedKeys;
    std::unique_ptr<CredentialSeal> m_seal;
};

} // namespace tavrin
