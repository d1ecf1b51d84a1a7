/*
 * Holds the outcome of one barcode lookup and builds its display price: formattedPrice turns the
 * stored currency code into a symbol through formatCurrency, then hands it with the price to
 * formatPriceText.
 */
#include "core/models/ProductLookupResult.h"

#include "core/models/PriceText.h"

namespace tavrin {

ProductLookupResult::ProductLookupResult(QString name, QString barkod, std::optional<double> price,
                                         QString currency, QString unit, std::optional<QString> imageUrl,
                                         std::vector<AltBirimDisplayInfo> altBirimler)
    : m_name(std::move(name))
    , m_barkod(std::move(barkod))
    , m_price(price)
    , m_currency(std::move(currency))
    , m_unit(std::move(unit))
    , m_imageUrl(std::move(imageUrl))
    , m_altBirimler(std::move(altBirimler)) {}

QString ProductLookupResult::formattedPrice() const {
    return formatPriceText(m_price, formatCurrency(m_currency));
}

QString ProductLookupResult::formatCurrency(const QString& code) {
    // Trimming and upper-casing come first, so " eur " matches "EUR" and gives "€", while "chf"
    // matches nothing and comes back as "CHF".
    const QString upper = code.trimmed().toUpper();
    if (upper.isEmpty() || upper == QLatin1String("TL") || upper == QLatin1String("TRY")) {
        return QStringLiteral("₺");
    }
    if (upper == QLatin1String("EUR")) {
        return QStringLiteral("€");
    }
    if (upper == QLatin1String("USD")) {
        return QStringLiteral("$");
    }
    if (upper == QLatin1String("GBP")) {
        return QStringLiteral("£");
    }
    return upper;
}

} // namespace tavrin
