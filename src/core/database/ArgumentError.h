#pragma once

#include <stdexcept>
#include <string>

namespace tavrin {

// A caller passed something an operation cannot work with; raised before any database access.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message)
        : std::invalid_argument(message) {}
};

} // namespace tavrin
