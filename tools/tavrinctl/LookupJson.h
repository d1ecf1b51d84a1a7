#pragma once

#include <QString>
#include <optional>
#include <string>

namespace tavrin {

class ProductLookupResult;

// One lookup answer as a single line of JSON, or "null" when nothing was found.
class LookupJson {
public:
    static std::string line(const std::optional<ProductLookupResult>& result);
};

} // namespace tavrin
