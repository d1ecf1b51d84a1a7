#pragma once

#include <QString>
#include <optional>

namespace tavrin {

// Integer texts as the server writes ids: an optional sign and decimal digits, surrounding white space
// ignored. Anything else (empty, a fraction, letters, out of 64-bit range) is not one.
class IntegerText {
public:
    static std::optional<qint64> parse(const QString& text);
};

} // namespace tavrin
