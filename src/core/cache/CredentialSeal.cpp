/*
 * Picks the sealing implementation at compile time and turns the two key directories into the key
 * file paths that the libsodium one works with.
 */
#include "core/cache/CredentialSeal.h"

#ifdef _WIN32
#include "core/cache/DpapiCredentialSeal.h"
#else
#include "core/cache/SodiumCredentialSeal.h"
#endif

namespace tavrin {

std::unique_ptr<CredentialSeal> CredentialSeal::createForCurrentUser(const std::string& keyDirectory,
                                                                     const std::string& legacyKeyDirectory,
                                                                     FileSystemCalls& calls) {
#ifdef _WIN32
    (void)keyDirectory;
    (void)legacyKeyDirectory;
    (void)calls;
    return std::make_unique<DpapiCredentialSeal>();
#else
    const std::string name = "/credential.key";
    // An empty legacy directory stays an empty path, meaning there is no old key to look for.
    return std::make_unique<SodiumCredentialSeal>(
        keyDirectory + name, legacyKeyDirectory.empty() ? std::string() : legacyKeyDirectory + name, calls);
#endif
}

} // namespace tavrin
