/*
 * Holds one alternate unit with its price and leaves the price text to formatPriceText, which also
 * receives a missing price as it is.
 */
#include "core/models/AltBirimDisplayInfo.h"

#include "core/models/PriceText.h"

namespace tavrin {

AltBirimDisplayInfo::AltBirimDisplayInfo(QString altBirim, std::optional<double> price, QString currency)
    : m_altBirim(std::move(altBirim))
    , m_price(price)
    , m_currency(std::move(currency)) {}

QString AltBirimDisplayInfo::formattedPrice() const {
    return formatPriceText(m_price, m_currency);
}

} // namespace tavrin
