/*
 * Keeps the preferences in one JSON file, encrypting the values of the listed keys on the way out
 * and decrypting them on the way in. load() repeats loadOnce(), which reads, parses and unseals,
 * while save() seals a copy and replaces the file. On a value that does not open, the seal's
 * keyError() decides between failing the whole read and dropping just that value.
 * loadUnlessUnchanged() puts a short-lived copy of the last read in front of load(). Nothing here
 * locks, so calls must not overlap; PreferencesWriter ensures that with its file mutex.
 */
#include "core/cache/PreferencesFile.h"

#include "core/cache/AtomicFile.h"
#include "core/cache/CredentialSeal.h"
#include "core/cache/FileSystemCalls.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tavrin {

namespace {

const QString kSealedPrefix = QStringLiteral("sealed:v1:");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

PreferencesFile::PreferencesFile(QString directory, QStringList sealedKeys, QString keyDirectory)
    : PreferencesFile(std::move(directory), std::move(sealedKeys), std::move(keyDirectory),
                      FileSystemCalls::real()) {}

// m_directory is passed on as the legacy key directory only when keyDirectory names another place,
// because an old key may then still lie beside the file. If both are the same there is no second
// place to look. m_directory must stay declared before m_seal, whose initializer reads it.
PreferencesFile::PreferencesFile(QString directory, QStringList sealedKeys, QString keyDirectory,
                                 FileSystemCalls& calls)
    : m_directory(std::move(directory))
    , m_sealedKeys(std::move(sealedKeys))
    , m_calls(calls)
    , m_seal(CredentialSeal::createForCurrentUser(
          (keyDirectory.isEmpty() ? m_directory : keyDirectory).toStdString(),
          keyDirectory.isEmpty() || keyDirectory == m_directory ? std::string() : m_directory.toStdString(),
          calls)) {}

// Defined here because the header only forward-declares CredentialSeal, and unique_ptr needs the
// complete type to delete it.
PreferencesFile::~PreferencesFile() = default;

QString PreferencesFile::path() const {
    return m_directory + QStringLiteral("/preferences.json");
}

// The change time is compared as well because a program can set the modification time back, but
// doing so still moves the change time.
std::optional<PreferencesFile::Stamp> PreferencesFile::stampOfFile() const {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path()).constData(), &info) != 0) {
        return std::nullopt;
    }
    const auto nanoseconds = [](const timespec& time) {
        // Widened to 64 bits before multiplying: 5 s and 20 ns give 5,000,000,020, which no longer
        // fits in 32 bits.
        return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return Stamp{qint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
                 nanoseconds(info.st_ctim)};
#else
    // Without a stamp loadUnlessUnchanged() finds nothing to compare and goes through load() on
    // each call.
    return std::nullopt;
#endif
}

PreferencesRead PreferencesFile::loadUnlessUnchanged() {
    const auto now = std::chrono::steady_clock::now();
    const std::optional<Stamp> before = stampOfFile();
    // An equal stamp alone is not enough: two writes within one tick of the file system's clock
    // can look the same. The age limit bounds how long such a change can go unseen. Age counts
    // from before the read began, so a read started at 0 ms is reused at 99 ms but not at 100 ms.
    if (before && m_lastRead && m_lastRead->stamp == *before && now - m_lastRead->at < kReuseFor) {
        return PreferencesRead{m_lastRead->values, std::nullopt};
    }
    PreferencesRead values = load();
    // Kept only when the file was read and did not change meanwhile.
    const std::optional<Stamp> after = stampOfFile();
    // `before` is tested by itself because two absent stamps also compare equal, and *before would
    // then have no value.
    if (!values.failure && before && after == before) {
        m_lastRead = LastRead{*before, now, values.values};
    } else {
        m_lastRead.reset();
    }
    return values;
}

PreferencesRead PreferencesFile::load() {
    for (int attempt = 1;; ++attempt) {
        PreferencesRead read = loadOnce();
        if (!read.failure) {
            return read;
        }
        if (attempt == kReadAttempts) {
            qDebug().noquote() << QStringLiteral(
                                      "[CacheManager] Tercih dosyası okunamadı (%1), dosyaya dokunulmadı: %2")
                                      .arg(*read.failure, path());
            return read;
        }
        // The pause grows with the attempt: 20 ms after the first failure, 40 ms after the second.
        // The third failure is returned without a pause.
        std::this_thread::sleep_for(kRetryPause * attempt);
    }
}

PreferencesRead PreferencesFile::loadOnce() {
    const FileContent content = m_calls.readFile(path(), kMaxBytes);
    switch (content.outcome) {
    case FileContent::Outcome::missing:
        // A missing file is an empty store and not a failure, so load() does not retry it. This
        // matches save(), which removes the file when there is nothing to store.
        return {};
    case FileContent::Outcome::failed:
        return PreferencesRead{{}, content.error};
    case FileContent::Outcome::read:
        break;
    }
    if (content.bytes.size() > kMaxBytes) {
        moveAside(QStringLiteral("dosya çok büyük"));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        moveAside(error.error != QJsonParseError::NoError ? error.errorString()
                                                          : QStringLiteral("not an object"));
        return {};
    }
    QJsonObject values = document.object();
    for (const QString& key : m_sealedKeys) {
        if (!values.contains(key)) {
            continue;
        }
        const QJsonValue plain = openValue(values.value(key));
        if (plain.isUndefined()) {
            if (const auto keyError = m_seal->keyError()) {
                // The value may well be intact: dropping it would let the next save lose it for good.
                return PreferencesRead{
                    {}, QStringLiteral("kimlik anahtarı okunamadı: ") + QString::fromStdString(*keyError)};
            }
            // Only the values in memory lose the entry here; reading does not rewrite the file.
            values.remove(key);
        } else {
            values.insert(key, plain);
        }
    }
    return PreferencesRead{values, std::nullopt};
}

std::optional<QString> PreferencesFile::save(const QJsonObject& values) {
    // Dropped before anything is written, so even a save that fails makes the next
    // loadUnlessUnchanged() read the file.
    m_lastRead.reset();
    if (values.isEmpty()) {
        // An empty store is no file: removing needs no free space, so a reset works on a full disk too.
        return removeFileIfPresent(path());
    }
    // The folder first: the credential key that sealing may create may live in it.
    if (!QDir().mkpath(m_directory)) {
        return QStringLiteral("klasör oluşturulamadı: ") + m_directory;
    }
    QFile::setPermissions(m_directory,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Sealing works on a copy: the caller's values stay plain, and a failure at a later key leaves
    // the file as it was.
    QJsonObject stored = values;
    for (const QString& key : m_sealedKeys) {
        if (!stored.contains(key)) {
            continue;
        }
        const QJsonValue sealed = sealValue(stored.value(key));
        if (sealed.isUndefined()) {
            // Never plain text on disk, and never a file that silently lost the credential: keep the old one.
            const auto keyError = m_seal->keyError();
            return keyError
                       ? QStringLiteral("%1 mühürlenemedi: %2").arg(key, QString::fromStdString(*keyError))
                       : QStringLiteral("%1 mühürlenemedi").arg(key);
        }
        stored.insert(key, sealed);
    }
    return replaceFileAtomically(path(), QJsonDocument(stored).toJson(QJsonDocument::Compact), kOwnerOnly);
}

void PreferencesFile::moveAside(const QString& reason) {
    // The time goes down to milliseconds to keep the names of several broken files apart.
    // QFile::rename() does not overwrite an existing file, so on a clash the earlier one survives
    // and `moved` is false.
    const QString aside = path() + QStringLiteral(".broken-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const bool moved = QFile::rename(path(), aside);
    qDebug().noquote() << QStringLiteral("[CacheManager] Tercih dosyası okunamadı (%1), boş başlatılıyor; %2")
                              .arg(reason, moved ? QStringLiteral("eski dosya: ") + aside
                                                 : QStringLiteral("dosya taşınamadı: ") + path());
}

QJsonValue PreferencesFile::sealValue(const QJsonValue& plain) {
    // Only strings can be sealed. A number or null under a sealed key makes save() give up and
    // keep the old file.
    if (!plain.isString()) {
        return QJsonValue::Undefined;
    }
    const auto sealed = m_seal->seal(plain.toString().toStdString());
    if (!sealed) {
        return QJsonValue::Undefined;
    }
    // Sealed bytes are arbitrary, so Base64 makes them text that JSON can hold. Each 3 bytes
    // become 4 characters: 45 sealed bytes take 60 characters after the prefix.
    return kSealedPrefix +
           QString::fromLatin1(QByteArray(sealed->data(), static_cast<qsizetype>(sealed->size())).toBase64());
}

QJsonValue PreferencesFile::openValue(const QJsonValue& stored) {
    const QString text = stored.toString();
    // A value that is not a string reads as empty text and stops here too. Unsealed text under a
    // sealed key is never handed out as the credential.
    if (!text.startsWith(kSealedPrefix)) {
        return QJsonValue::Undefined;
    }
    const QByteArray bytes = QByteArray::fromBase64(text.mid(kSealedPrefix.size()).toLatin1());
    const auto plain = m_seal->open(bytes.toStdString());
    if (!plain) {
        return QJsonValue::Undefined;
    }
    return QString::fromStdString(*plain);
}

} // namespace tavrin
