#pragma once

#include "core/models/AltBirimDisplayInfo.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

// What a barcode lookup found: the product (or one of its alternate units) priced in the active tier.
class ProductLookupResult {
public:
    ProductLookupResult(QString name, QString barkod, std::optional<double> price, QString currency,
                        QString unit, std::optional<QString> imageUrl,
                        std::vector<AltBirimDisplayInfo> altBirimler);

    const QString& name() const { return m_name; }
    const QString& barkod() const { return m_barkod; }
    // None when the stored price cannot be read: shown as unknown, never as 0.
    const std::optional<double>& price() const { return m_price; }
    const QString& currency() const { return m_currency; }
    const QString& unit() const { return m_unit; }
    const std::optional<QString>& imageUrl() const { return m_imageUrl; }
    // In local id order; empty for an alternate-unit match.
    const std::vector<AltBirimDisplayInfo>& altBirimler() const { return m_altBirimler; }

    // Two decimals, a point, no grouping, a space and the currency symbol: "12.50 ₺"; "Fiyat bilgisi yok"
    // for an unknown price.
    QString formattedPrice() const;
    // "TL"/"TRY" → "₺", "EUR" → "€", "USD" → "$", "GBP" → "£"; other codes trimmed and upper-cased;
    // an empty code → "₺".
    static QString formatCurrency(const QString& code);

    bool operator==(const ProductLookupResult&) const = default;

private:
    QString m_name;
    QString m_barkod;
    std::optional<double> m_price;
    QString m_currency;
    QString m_unit;
    std::optional<QString> m_imageUrl;
    std::vector<AltBirimDisplayInfo> m_altBirimler;
};

} // namespace tavrin
