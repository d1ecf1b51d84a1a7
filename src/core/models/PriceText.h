#pragma once

#include <QString>
#include <optional>

namespace tavrin {

// What stands in place of an amount when the stored price cannot be read: never a zero that looks free.
inline const char* const kUnknownPriceText = "Fiyat bilgisi yok";

// A price as the kiosk shows it: two decimals, a point, no grouping, a space and `currencyText`
// ("12.50 ₺", "30.00 TL"); kUnknownPriceText when there is no price.
QString formatPriceText(const std::optional<double>& price, const QString& currencyText);

} // namespace tavrin
