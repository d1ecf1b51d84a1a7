#pragma once

// Seals the stored credentials for the current operating-system user. Plain types only, so the Windows
// implementation compiles without Qt.

#include <memory>
#include <optional>
#include <string>

namespace tavrin {

class FileSystemCalls;

class CredentialSeal {
public:
    virtual ~CredentialSeal() = default;

    // Opaque bytes safe to write to disk; none when sealing is impossible (the value is then not stored).
    virtual std::optional<std::string> seal(const std::string& plain) = 0;
    // The plain value; none when the bytes were not sealed for this user, were altered, or the key could not
    // be read (keyError() then says why).
    virtual std::optional<std::string> open(const std::string& sealed) = 0;
    // Why the last seal() or open() could not get at the key, when it could not (a passing I/O error: the
    // sealed values may be intact and must not be dropped). None otherwise.
    virtual std::optional<std::string> keyError() const { return std::nullopt; }

    // DPAPI on Windows; elsewhere libsodium under a key file in keyDirectory (UTF-8 paths). A key file left
    // in legacyKeyDirectory by an earlier version is moved to keyDirectory on first use.
    static std::unique_ptr<CredentialSeal> createForCurrentUser(const std::string& keyDirectory,
                                                                const std::string& legacyKeyDirectory,
                                                                FileSystemCalls& calls);
};

} // namespace tavrin
