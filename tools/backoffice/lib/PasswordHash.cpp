/*
 * Derives a key from a password with PBKDF2 and checks later passwords by deriving again and
 * comparing. make and fromJson are the two ways to fill a record, from a password or from stored
 * hex text. The salt and iteration count travel with the key, since verify needs the same values
 * to reach the same key.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

// In bytes, the size of one SHA-256 result. Stored keys of another length are refused, so changing
// this invalidates existing records.
constexpr int keyLength = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              keyLength);
}

QByteArray fromHex(const nlohmann::ordered_json& value) {
    return QByteArray::fromHex(QByteArray::fromStdString(value.get<std::string>()));
}

} // namespace

PasswordHash PasswordHash::make(const QString& password, const QByteArray& salt, int iterations) {
    PasswordHash hash;
    hash.m_salt = salt;
    hash.m_iterations = iterations;
    hash.m_key = derive(password, salt, iterations);
    return hash;
}

std::optional<PasswordHash> PasswordHash::fromJson(const nlohmann::ordered_json& record) {
    if (!record.is_object()) {
        return std::nullopt;
    }
    const auto salt = record.find("salt");
    const auto iterations = record.find("iterations");
    const auto key = record.find("pbkdf2_sha256");
    // The order matters: presence is tested before the iterators are dereferenced, and the type
    // before the value is read.
    if (salt == record.end() || iterations == record.end() || key == record.end() || !salt->is_string() ||
        !iterations->is_number_integer() || !key->is_string() || iterations->get<int>() < 1) {
        return std::nullopt;
    }
    PasswordHash hash;
    hash.m_salt = fromHex(*salt);
    hash.m_iterations = iterations->get<int>();
    hash.m_key = fromHex(*key);
    // 32 bytes are 64 hex digits. QByteArray::fromHex skips characters that are not hex digits, so
    // a damaged key usually comes out short and is caught here.
    if (hash.m_key.size() != keyLength) {
        return std::nullopt;
    }
    return hash;
}

nlohmann::ordered_json PasswordHash::toJson() const {
    return {{"salt", m_salt.toHex().toStdString()},
            {"iterations", m_iterations},
            {"pbkdf2_sha256", m_key.toHex().toStdString()}};
}

bool PasswordHash::verify(const QString& password) const {
    // Uses the record's own iteration count, so records made before a change of the default still
    // verify.
    const QByteArray candidate = derive(password, m_salt, m_iterations);
    if (candidate.size() != m_key.size()) {
        return false;
    }
    // Collects the differences of all bytes instead of stopping at the first, so the time taken
    // does not show how many leading bytes matched.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        diff |= static_cast<unsigned char>(candidate[i] ^ m_key[i]);
    }
    return diff == 0;
}

} // namespace tavrin
