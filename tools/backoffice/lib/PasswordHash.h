#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace tavrin {

// A salted PBKDF2-SHA256 password record, stored in the catalogue file as
// {"salt": hex, "iterations": n, "pbkdf2_sha256": hex}. Passwords themselves are never stored.
class PasswordHash {
public:
    static constexpr int defaultIterations = 50000;

    static PasswordHash make(const QString& password, const QByteArray& salt,
                             int iterations = defaultIterations);
    // Absent when the record lacks a field or has one of the wrong kind.
    static std::optional<PasswordHash> fromJson(const nlohmann::ordered_json& record);
    nlohmann::ordered_json toJson() const;

    // Compares in constant time.
    bool verify(const QString& password) const;

private:
    QByteArray m_salt;
    int m_iterations = defaultIterations;
    QByteArray m_key;
};

} // namespace tavrin
