#include "core/cache/DpapiCredentialSeal.h"

// windows.h must come before dpapi.h, which relies on its macros.
// clang-format off
#include <windows.h>
#include <dpapi.h>
// clang-format on

namespace tavrin {

namespace {

// Extra entropy keeps other programs of the same user from opening the blob with a bare CryptUnprotectData.
// Static storage: DPAPI reads it through the blob's pointer, and the same bytes are needed after a restart.
constexpr char kEntropy[] = "Tavrin.credentials.v1";

DATA_BLOB blobOf(const char* data, std::size_t size) {
    DATA_BLOB blob;
    blob.cbData = static_cast<DWORD>(size);
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(data));
    return blob;
}

DATA_BLOB blobOf(const std::string& bytes) {
    return blobOf(bytes.data(), bytes.size());
}

DATA_BLOB entropyBlob() {
    return blobOf(kEntropy, sizeof(kEntropy) - 1);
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
    DATA_BLOB entropy = entropyBlob();
    DATA_BLOB output{};
    if (!CryptProtectData(&input, L"Tavrin", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output)) {
        return std::nullopt;
    }
    return takeBlob(output);
}

std::optional<std::string> DpapiCredentialSeal::open(const std::string& sealed) {
    DATA_BLOB input = blobOf(sealed);
    DATA_BLOB entropy = entropyBlob();
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &output)) {
        return std::nullopt;
    }
    return takeBlob(output);
}

} // namespace tavrin
