#pragma once

#include <QString>
#include <optional>

namespace tavrin {

// One alternate unit or pack shown under a product's main price.
class AltBirimDisplayInfo {
public:
    AltBirimDisplayInfo(QString altBirim, std::optional<double> price, QString currency);

    const QString& altBirim() const { return m_altBirim; }
    // None when it cannot be read: shown as unknown, never as 0.
    const std::optional<double>& price() const { return m_price; }
    const QString& currency() const { return m_currency; }
    // Two decimals, a space and the currency code as stored ("30.00 TL"); "Fiyat bilgisi yok" for an
    // unknown price.
    QString formattedPrice() const;

    bool operator==(const AltBirimDisplayInfo&) const = default;

private:
    QString m_altBirim;
    std::optional<double> m_price;
    QString m_currency;
};

} // namespace tavrin
