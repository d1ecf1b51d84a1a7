#pragma once

#include "core/cache/CredentialSeal.h"

#include <mutex>

namespace tavrin {

// libsodium secretbox under a random per-user key kept in a file only its owner can read (mode 0600).
// The key is read or created on first use; a key file of the wrong size is replaced, so values sealed
// under the old key then read as none.
class SodiumCredentialSeal final : public CredentialSeal {
public:
    explicit SodiumCredentialSeal(std::string keyPath);
    ~SodiumCredentialSeal() override;

    std::optional<std::string> seal(const std::string& plain) override;
    std::optional<std::string> open(const std::string& sealed) override;

private:
    bool ensureKey();
    bool readKey();
    bool createKey();

    std::string m_keyPath;
    std::string m_key;
    std::mutex m_mutex;
};

} // namespace tavrin
