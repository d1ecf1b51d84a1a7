#pragma once

#include "core/cache/CredentialSeal.h"

namespace tavrin {

// Windows data protection (DPAPI) bound to the signed-in user; no key file to look after.
class DpapiCredentialSeal final : public CredentialSeal {
public:
    std::optional<std::string> seal(const std::string& plain) override;
    std::optional<std::string> open(const std::string& sealed) override;
};

} // namespace tavrin
