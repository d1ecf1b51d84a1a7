/*
 * Turns an optional price into display text; QString::number ignores the system locale, so the
 * decimal point never becomes a comma.
 */
#include "core/models/PriceText.h"

namespace tavrin {

QString formatPriceText(const std::optional<double>& price, const QString& currencyText) {
    if (!price) {
        return QString::fromUtf8(kUnknownPriceText);
    }
    return QString::number(*price, 'f', 2) + QLatin1Char(' ') + currencyText;
}

} // namespace tavrin
