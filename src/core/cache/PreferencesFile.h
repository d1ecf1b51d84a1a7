#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

namespace tavrin {

class CredentialSeal;
class FileSystemCalls;

// What reading the preferences found.
struct PreferencesRead {
    QJsonObject values;
    // Set when the file (or the key its sealed values need) could not be read, not even after a few tries:
    // the file is kept as it is and `values` is empty, which must not be taken for an empty store.
    std::optional<QString> failure;
};

// The preferences as one JSON object in one file, replaced atomically (mode 0600) so a crash or a failed
// write leaves either the old or the new file; an empty store is no file. Values under the sealed keys are
// written only in sealed form; in memory they are plain. Blocking: runs on the preferences writer's thread.
class PreferencesFile {
public:
    // The credential key lives in keyDirectory, or beside the file when it is empty; a key an earlier version
    // left beside the file is moved there. Reads go through `calls`.
    PreferencesFile(QString directory, QStringList sealedKeys, QString keyDirectory = {});
    PreferencesFile(QString directory, QStringList sealedKeys, QString keyDirectory, FileSystemCalls& calls);
    ~PreferencesFile();

    QString path() const;

    // The stored values. Only content that was read and is not a JSON object is renamed aside (kept for
    // inspection), giving an empty store; a sealed value that was not sealed under the key is left out. A
    // failure to open or read the file or the key is passing more often than not: it is tried again a few
    // times (kReadAttempts, kRetryPause apart) and then reported, the file untouched.
    PreferencesRead load();
    static constexpr int kReadAttempts = 3;
    static constexpr std::chrono::milliseconds kRetryPause{20};
    // Larger content is not preferences.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    // As load(), but the values read last while the file is still the one read then (same file number,
    // size, modification and status-change times) and that read is less than kReuseFor old: a check made
    // before every unit a synchronization writes then mostly costs one stat() of the file.
    PreferencesRead loadUnlessUnchanged();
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

    PreferencesRead loadOnce();
    void moveAside(const QString& reason);
    QJsonValue sealValue(const QJsonValue& plain);
    QJsonValue openValue(const QJsonValue& stored);

    QString m_directory;
    QStringList m_sealedKeys;
    FileSystemCalls& m_calls;
    std::unique_ptr<CredentialSeal> m_seal;
    struct LastRead {
        Stamp stamp;
        std::chrono::steady_clock::time_point at;
        QJsonObject values;
    };
    std::optional<LastRead> m_lastRead;
};

} // namespace tavrin
