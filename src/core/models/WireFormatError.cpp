/*
 * Forms the text of a wire error from its reason and path, and lets each enclosing value put its
 * own step in front of the path.
 */
#include "core/models/WireFormatError.h"

namespace tavrin {

namespace {

std::string describe(const std::string& reason, const std::string& path) {
    return path.empty() ? reason : path + ": " + reason;
}

} // namespace

WireFormatError::WireFormatError(std::string reason, std::string path)
    : std::runtime_error(describe(reason, path))
    , m_reason(std::move(reason))
    , m_path(std::move(path)) {}

WireFormatError WireFormatError::within(const std::string& step) const {
    if (m_path.empty()) {
        return WireFormatError(m_reason, step);
    }
    // "id" within "[0]" becomes "[0].id", and that within "firmalar" becomes "firmalar[0].id".
    const std::string separator = m_path.front() == '[' ? "" : ".";
    return WireFormatError(m_reason, step + separator + m_path);
}

} // namespace tavrin
