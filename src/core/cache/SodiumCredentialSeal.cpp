/*
 * Encrypts and authenticates values under one secret key, which comes from a file and then stays
 * in memory until destruction. seal() and open() both start with ensureKey(), which tries the
 * current path, then the legacy one, and makes a new key only on behalf of seal(). Sealed bytes
 * hold the nonce first, then the authentication tag and the encrypted text. m_mutex covers m_key
 * and m_keyError: seal(), open() and keyError() take it, and the helpers that touch the key expect
 * it to be held already.
 */
#include "core/cache/SodiumCredentialSeal.h"

#include "core/cache/AtomicFile.h"
#include "core/cache/FileSystemCalls.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavrin {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* bytesOf(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

QString qtPath(const std::string& path) {
    return QString::fromStdString(path);
}

void log(const QString& line) {
    qDebug().noquote() << QStringLiteral("[SodiumCredentialSeal] ") + line;
}

// So that a rename into the folder survives a power cut before the old key is removed. (Windows journals the
// rename itself and has no folder to sync; the key file is used there only by the tests.)
void syncFolder([[maybe_unused]] const QString& folder) {
#ifndef _WIN32
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

} // namespace

SodiumCredentialSeal::SodiumCredentialSeal(std::string keyPath, std::string legacyKeyPath,
                                           FileSystemCalls& calls)
    : m_keyPath(std::move(keyPath))
    , m_legacyKeyPath(std::move(legacyKeyPath))
    , m_calls(calls) {}

SodiumCredentialSeal::~SodiumCredentialSeal() {
    if (!m_key.empty()) {
        // Unlike a plain memset just before destruction, sodium_memzero is not optimized away.
        sodium_memzero(m_key.data(), m_key.size());
    }
}

std::optional<std::string> SodiumCredentialSeal::seal(const std::string& plain) {
    std::lock_guard lock(m_mutex);
    if (!ensureKey(true)) {
        return std::nullopt;
    }
    // Room for a 24-byte nonce, a 16-byte tag and the text: 5 bytes of text give 45 sealed bytes.
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    // Each seal needs a fresh nonce, since using one twice under the same key would reveal how the
    // two texts relate. At 24 bytes it can be picked at random without keeping a counter. Sealing
    // the same text twice therefore gives different bytes.
    randombytes_buf(out.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytesOf(out) + crypto_secretbox_NONCEBYTES, bytesOf(plain), plain.size(),
                          bytesOf(out), bytesOf(m_key));
    return out;
}

std::optional<std::string> SodiumCredentialSeal::open(const std::string& sealed) {
    std::lock_guard lock(m_mutex);
    // The length check must come before the subtractions below, which are unsigned: 10 - 40 would
    // wrap to a huge size. Exactly 40 bytes is valid and stands for an empty text.
    constexpr size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Without a key file nothing sealed can be opened: no key is made just to find that out.
    if (sealed.size() < overhead || !ensureKey(false)) {
        return std::nullopt;
    }
    std::string plain(sealed.size() - overhead, '\0');
    const unsigned char* nonce = bytesOf(sealed);
    // The tag is checked first, so altered bytes and a different key both end here. keyError() is
    // then empty, which tells PreferencesFile to drop the value and not to report a failed read.
    if (crypto_secretbox_open_easy(bytesOf(plain), nonce + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce, bytesOf(m_key)) != 0) {
        return std::nullopt;
    }
    return plain;
}

std::optional<std::string> SodiumCredentialSeal::keyError() const {
    std::lock_guard lock(m_mutex);
    return m_keyError;
}

bool SodiumCredentialSeal::ensureKey(bool createIfMissing) {
    // Once loaded, the key is used without looking at the file again, even if the file changes or
    // disappears.
    if (!m_key.empty()) {
        return true;
    }
    m_keyError.reset(); // a failure is not kept: the next use reads the file again
    // Must run before the other libsodium calls. It returns 1 when the library is already
    // initialized, so only a negative result is a failure.
    if (sodium_init() < 0) {
        fail("libsodium başlatılamadı");
        return false;
    }
    switch (readKey(m_keyPath)) {
    case Found::key:
        return true;
    // Stops here and does not fall through to createKey(), which would replace a key that stored
    // values still need.
    case Found::failed:
        return false;
    case Found::missing:
        break;
    }
    if (!m_legacyKeyPath.empty()) {
        switch (readKey(m_legacyKeyPath)) {
        case Found::key:
            // The key is in memory either way; a failed move is tried again by the next process.
            moveLegacyKey();
            // A failed move leaves its write error in m_keyError. Clearing it keeps a key that
            // works from being reported as unreadable.
            m_keyError.reset();
            return true;
        case Found::failed:
            return false;
        case Found::missing:
            break;
        }
    }
    // For open() this is false with m_keyError empty: no key exists, which differs from a key that
    // could not be read.
    return createIfMissing && createKey();
}

SodiumCredentialSeal::Found SodiumCredentialSeal::readKey(const std::string& path) {
    FileContent content = m_calls.readFile(qtPath(path), crypto_secretbox_KEYBYTES);
    switch (content.outcome) {
    case FileContent::Outcome::missing:
        return Found::missing;
    case FileContent::Outcome::failed:
        fail(QStringLiteral("Anahtar dosyası okunamadı (%1), dosyaya dokunulmadı: %2")
                 .arg(content.error, qtPath(path))
                 .toStdString());
        return Found::failed;
    case FileContent::Outcome::read:
        break;
    }
    // A key is 32 bytes and that is also the read limit, so a 100-byte file shows up here as 33
    // bytes. An empty or cut-off file counts as failed and not as missing, which keeps ensureKey()
    // from creating a key over it.
    if (content.bytes.size() != crypto_secretbox_KEYBYTES) {
        fail(QStringLiteral("Anahtar dosyası beklenen boyutta değil (%1 bayt), dosyaya dokunulmadı: %2")
                 .arg(content.bytes.size())
                 .arg(qtPath(path))
                 .toStdString());
        return Found::failed;
    }
    m_key.assign(content.bytes.constData(), static_cast<size_t>(content.bytes.size()));
    // The read buffer held the key as well, so it is wiped before its memory is freed.
    sodium_memzero(content.bytes.data(), static_cast<size_t>(content.bytes.size()));
    return Found::key;
}

// Expects the old key in m_key, where readKey() has just put it. The order is write, sync, read
// back, remove, so stopping at any step before the last leaves the old file in place. The result
// does not affect ensureKey(), which goes on with the key in memory.
bool SodiumCredentialSeal::moveLegacyKey() {
    if (!writeKey(m_key)) {
        log(QStringLiteral("Anahtar yeni yerine taşınamadı (%1), eski yerinden kullanılıyor: %2")
                .arg(QString::fromStdString(m_keyError.value_or(std::string())), qtPath(m_legacyKeyPath)));
        return false;
    }
    syncFolder(QFileInfo(qtPath(m_keyPath)).absolutePath());
    // The old file goes only once the new one reads back the same key.
    FileContent check = m_calls.readFile(qtPath(m_keyPath), crypto_secretbox_KEYBYTES);
    // fromRawData() wraps m_key without copying it, so the comparison leaves no further copy of
    // the key to wipe.
    const bool same = check.outcome == FileContent::Outcome::read &&
                      check.bytes == QByteArray::fromRawData(m_key.data(), qsizetype(m_key.size()));
    sodium_memzero(check.bytes.data(), static_cast<size_t>(check.bytes.size()));
    if (!same) {
        log(QStringLiteral("Taşınan anahtar doğrulanamadı, eski dosya korunuyor: ") +
            qtPath(m_legacyKeyPath));
        return false;
    }
    // If removal fails, the key is already at the new path. Later processes find it there first
    // and do not come back to the old file.
    if (!QFile::remove(qtPath(m_legacyKeyPath))) {
        log(QStringLiteral("Eski anahtar dosyası silinemedi: ") + qtPath(m_legacyKeyPath));
        return false;
    }
    log(QStringLiteral("Kimlik anahtarı taşındı: %1 → %2").arg(qtPath(m_legacyKeyPath), qtPath(m_keyPath)));
    return true;
}

bool SodiumCredentialSeal::createKey() {
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(bytesOf(key));
    const bool written = writeKey(key);
    // The key is adopted only once it is on disk. Sealing under a key that was never stored would
    // produce values that no later process could open.
    if (written) {
        m_key = std::move(key);
    } else {
        sodium_memzero(key.data(), key.size());
    }
    return written;
}

bool SodiumCredentialSeal::writeKey(const std::string& key) {
    // Always writes to m_keyPath, both for a new key and for one being moved; the legacy path is
    // never written.
    const QString folder = QFileInfo(qtPath(m_keyPath)).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_keyError = QStringLiteral("anahtar klasörü oluşturulamadı: ").append(folder).toStdString();
        return false;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::optional<QString> failure = replaceFileAtomically(
        qtPath(m_keyPath), QByteArray::fromRawData(key.data(), static_cast<qsizetype>(key.size())),
        kOwnerOnly);
    if (failure) {
        // Whoever wanted the key reports it (a seal that failed); logging here would say it twice.
        m_keyError = QStringLiteral("anahtar dosyası yazılamadı (%1): %2")
                         .arg(*failure, qtPath(m_keyPath))
                         .toStdString();
        return false;
    }
    return true;
}

void SodiumCredentialSeal::fail(std::string reason) {
    // Logged before the move, which leaves `reason` without its text.
    log(QString::fromStdString(reason));
    m_keyError = std::move(reason);
}

} // namespace tavrin
