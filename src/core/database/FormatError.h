#pragma once

#include <stdexcept>
#include <string>

namespace tavrin {

// A value that should read as a decimal integer does not; raised before any database access.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message)
        : std::runtime_error(message) {}
};

} // namespace tavrin
