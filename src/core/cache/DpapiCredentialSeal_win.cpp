#include "core/cache/DpapiCredentialSeal.h"

#include <dpapi.h>
#include <windows.h>

namespace tavrin {

namespace {

// Extra entropy keeps other programs of the same user from opening the blob with a bare CryptUnprotectData.
constexpr char kEntropy[] = "Tavrin.credentials.v1";

DATA_BLOB blobOf(const std::string& bytes) {
    DATA_BLOB blob;
    blob.cbData = static_cast<DWORD>(bytes.size());
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    return blob;
}

std::string takeBlob(DATA_BLOB& blob) {
    std::string bytes(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

} // namespace

std::optional<std::string> DpapiCredentialSeal::seal(const std::string& plain) {
    DATA_BLOB input = blobOf(plain);
    DATA_BLOB entropy = blobOf(std::string(kEntropy));
    DATA_BLOB output{};
    if (!CryptProtectData(&input, L"Tavrin", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output)) {
        return std::nullopt;
    }
    return takeBlob(output);
}

std::optional<std::string> DpapiCredentialSeal::open(const std::string& sealed) {
    DATA_BLOB input = blobOf(sealed);
    DATA_BLOB entropy = blobOf(std::string(kEntropy));
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &output)) {
        return std::nullopt;
    }
    return takeBlob(output);
}

} // namespace tavrin
