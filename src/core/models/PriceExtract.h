#pragma once

#include "core/database/DbValue.h"

#include <optional>

namespace tavrin {

// A price read from a product or alternate-unit row in one price tier (1 to 5; any other tier reads as 1).
struct PriceExtract {
    std::optional<double> price; // none when the stored price cannot be read
    std::optional<QString> currency;
    double carpan = 1; // the multiplier used; 1 for products

    // Price and currency of a sys_items row; the currency is "TL" when none is stored.
    static PriceExtract extractPriceData(const Row& item, int tier);
    // Price and currency of a sys_items_altbirimler row; a price that is not above 0 (or cannot be read)
    // becomes the product price times the unit's carpan, and stays unknown when either of those cannot be
    // read (a null carpan counts as 1). The currency stays none when none is stored.
    static PriceExtract extractAltBirimPriceData(const Row& unit, int tier,
                                                 std::optional<double> productPrice);
    // Decimal text with a point or a comma ("2,50" is 2.5). None for null, for blank text and for text that
    // does not parse (for example "1.234,56", or not finite).
    static std::optional<double> readAmount(const std::optional<DbValue>& value);
};

// The text form of a row's column, or none when the row lacks it or holds null there.
std::optional<QString> columnText(const Row& row, const QString& column);

} // namespace tavrin
