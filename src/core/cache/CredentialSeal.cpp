#include "core/cache/CredentialSeal.h"

#ifdef _WIN32
#include "core/cache/DpapiCredentialSeal.h"
#else
#include "core/cache/SodiumCredentialSeal.h"
#endif

namespace tavrin {

std::unique_ptr<CredentialSeal> CredentialSeal::createForCurrentUser(const std::string& keyDirectory) {
#ifdef _WIN32
    (void)keyDirectory;
    return std::make_unique<DpapiCredentialSeal>();
#else
    return std::make_unique<SodiumCredentialSeal>(keyDirectory + "/credential.key");
#endif
}

} // namespace tavrin
