#pragma once

#include <QString>

namespace tavrin {

// One alternate unit or pack shown under a product's main price.
class AltBirimDisplayInfo {
public:
    AltBirimDisplayInfo(QString altBirim, double price, QString currency);

    const QString& altBirim() const { return m_altBirim; }
    double price() const { return m_price; }
    const QString& currency() const { return m_currency; }

    bool operator==(const AltBirimDisplayInfo&) const = default;

private:
    QString m_altBirim;
    double m_price;
    QString m_currency;
};

} // namespace tavrin
