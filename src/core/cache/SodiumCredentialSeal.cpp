#include "core/cache/SodiumCredentialSeal.h"

#include "core/cache/AtomicFile.h"

#include <QFile>
#include <sodium.h>

namespace tavrin {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* bytesOf(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

} // namespace

SodiumCredentialSeal::SodiumCredentialSeal(std::string keyPath)
    : m_keyPath(std::move(keyPath)) {}

SodiumCredentialSeal::~SodiumCredentialSeal() {
    if (!m_key.empty()) {
        sodium_memzero(m_key.data(), m_key.size());
    }
}

std::optional<std::string> SodiumCredentialSeal::seal(const std::string& plain) {
    std::lock_guard lock(m_mutex);
    if (!ensureKey()) {
        return std::nullopt;
    }
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    randombytes_buf(out.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytesOf(out) + crypto_secretbox_NONCEBYTES, bytesOf(plain), plain.size(),
                          bytesOf(out), bytesOf(m_key));
    return out;
}

std::optional<std::string> SodiumCredentialSeal::open(const std::string& sealed) {
    std::lock_guard lock(m_mutex);
    constexpr size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead || !ensureKey()) {
        return std::nullopt;
    }
    std::string plain(sealed.size() - overhead, '\0');
    const unsigned char* nonce = bytesOf(sealed);
    if (crypto_secretbox_open_easy(bytesOf(plain), nonce + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce, bytesOf(m_key)) != 0) {
        return std::nullopt;
    }
    return plain;
}

bool SodiumCredentialSeal::ensureKey() {
    if (!m_key.empty()) {
        return true;
    }
    if (sodium_init() < 0) {
        return false;
    }
    return readKey() || createKey();
}

bool SodiumCredentialSeal::readKey() {
    QFile file(QString::fromStdString(m_keyPath));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.read(crypto_secretbox_KEYBYTES + 1);
    if (bytes.size() != crypto_secretbox_KEYBYTES) {
        return false;
    }
    m_key.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

bool SodiumCredentialSeal::createKey() {
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(bytesOf(key));
    const bool written = !replaceFileAtomically(
        QString::fromStdString(m_keyPath),
        QByteArray::fromRawData(key.data(), static_cast<qsizetype>(key.size())), kOwnerOnly);
    if (written) {
        m_key = std::move(key);
    } else {
        sodium_memzero(key.data(), key.size());
    }
    return written;
}

} // namespace tavrin
