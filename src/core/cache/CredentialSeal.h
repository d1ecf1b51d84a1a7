#pragma once

// Seals the stored credentials for the current operating-system user. Plain types only, so the Windows
// implementation compiles without Qt.

#include <memory>
#include <optional>
#include <string>

namespace tavrin {

class CredentialSeal {
public:
    virtual ~CredentialSeal() = default;

    // Opaque bytes safe to write to disk; none when sealing is impossible (the value is then not stored).
    virtual std::optional<std::string> seal(const std::string& plain) = 0;
    // The plain value; none when the bytes were not sealed for this user or were altered.
    virtual std::optional<std::string> open(const std::string& sealed) = 0;

    // DPAPI on Windows; elsewhere libsodium under a key file in keyDirectory (UTF-8 path).
    static std::unique_ptr<CredentialSeal> createForCurrentUser(const std::string& keyDirectory);
};

} // namespace tavrin
