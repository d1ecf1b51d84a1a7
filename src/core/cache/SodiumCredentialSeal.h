#pragma once

#include "core/cache/CredentialSeal.h"

#include <mutex>

namespace tavrin {

// libsodium secretbox under a random per-user key kept in a file only its owner can read (mode 0600, in a
// folder only the owner can enter). The key is read on first use; it is created only when the file does not
// exist and a value is to be sealed. Any other failure (the file cannot be opened or read, or has the wrong
// size) leaves the file as it is and is tried again at the next use: writing a new key would make every
// value sealed under the old one unreadable for good.
class SodiumCredentialSeal final : public CredentialSeal {
public:
    // A key at legacyKeyPath (none when empty) and none at keyPath is moved there on first use.
    SodiumCredentialSeal(std::string keyPath, std::string legacyKeyPath, FileSystemCalls& calls);
    ~SodiumCredentialSeal() override;

    std::optional<std::string> seal(const std::string& plain) override;
    std::optional<std::string> open(const std::string& sealed) override;
    std::optional<std::string> keyError() const override;

private:
    enum class Found { key, missing, failed };
    bool ensureKey(bool createIfMissing);
    Found readKey(const std::string& path);
    bool moveLegacyKey();
    bool createKey();
    bool writeKey(const std::string& key);
    void fail(std::string reason);

    std::string m_keyPath;
    std::string m_legacyKeyPath;
    FileSystemCalls& m_calls;
    std::string m_key;
    std::optional<std::string> m_keyError;
    mutable std::mutex m_mutex;
};

} // namespace tavrin
