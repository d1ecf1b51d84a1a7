#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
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
    // As load(), but the values read last while the file is still the one read then (same file number,
    // size, modification and status-change times) and that read is less than kReuseFor old: a check made
    // before every unit a synchronization writes then mostly costs one stat() of the file.
    QJsonObject loadUnlessUnchanged();
    static constexpr std::chrono::milliseconds kReuseFor{100};
    // None when the values are on disk, else why not (the previous file is then untouched).
    std::optional<QString> save(const QJsonObject& values);

private:
    struct Stamp {
        qint64 file = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    // None where the platform gives no such stamp, or the file cannot be looked at.
    std::optional<Stamp> stampOfFile() const;

    void moveAside(const QString& reason);
    QJsonValue sealValue(const QJsonValue& plain);
    QJsonValue openValue(const QJsonValue& stored);

    QString m_directory;
    QStringList m_sealedKeys;
    std::unique_ptr<CredentialSeal> m_seal;
    struct LastRead {
        Stamp stamp;
        std::chrono::steady_clock::time_point at;
        QJsonObject values;
    };
    std::optional<LastRead> m_lastRead;
};

} // namespace tavrin
