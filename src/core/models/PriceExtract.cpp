/*
 * Reads one tier's price and currency from a database row. Both extract methods turn the tier into
 * a column suffix, fetch the columns, and let readAmount decide whether a stored amount is usable.
 * An unreadable amount stays none, so it cannot pass for a price of zero.
 */
#include "core/models/PriceExtract.h"

#include <cmath>

namespace tavrin {

namespace {

int tierOrFirst(int tier) {
    return tier >= 2 && tier <= 5 ? tier : 1;
}

} // namespace

std::optional<QString> columnText(const Row& row, const QString& column) {
    const auto value = presentValue(row, column);
    return value ? std::optional<QString>(dbValueToText(*value)) : std::nullopt;
}

std::optional<double> PriceExtract::readAmount(const std::optional<DbValue>& value) {
    if (!value) {
        return std::nullopt;
    }
    QString text = dbValueToText(*value);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // "1.234,56" has become "1.234.56" by now and fails; "inf" parses, so the finite check is
    // needed as well.
    const double parsed = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? std::optional<double>(parsed) : std::nullopt;
}

PriceExtract PriceExtract::extractPriceData(const Row& item, int tier) {
    const int t = tierOrFirst(tier);
    // Tier 1 has no number here: sales_price, but sales_price3 for tier 3.
    const QString suffix = t == 1 ? QString() : QString::number(t);
    PriceExtract extract;
    extract.price = readAmount(presentValue(item, QStringLiteral("sales_price") + suffix));
    extract.currency = columnText(item, QStringLiteral("fiyatkur") + suffix).value_or(QStringLiteral("TL"));
    return extract;
}

PriceExtract PriceExtract::extractAltBirimPriceData(const Row& unit, int tier,
                                                    std::optional<double> productPrice) {
    // Unit columns are numbered for tier 1 too: fiyat_1, fiyatkur_1.
    const QString suffix = QStringLiteral("_") + QString::number(tierOrFirst(tier));
    PriceExtract extract;
    extract.price = readAmount(presentValue(unit, QStringLiteral("fiyat") + suffix));
    extract.currency = columnText(unit, QStringLiteral("fiyatkur") + suffix);
    const auto storedCarpan = presentValue(unit, QStringLiteral("carpan"));
    // A multiplier that is stored but unreadable must not turn the pack into a single item's price.
    const std::optional<double> carpan = storedCarpan ? readAmount(storedCarpan) : std::optional<double>(1);
    // Reports 1 even for an unreadable multiplier; the local carpan stays none, which blocks the
    // fallback below.
    extract.carpan = carpan.value_or(1);
    // With a stored price of 0, a product price of 2.5 and a carpan of 12, the result is 30.
    if (!(extract.price && *extract.price > 0)) {
        extract.price =
            productPrice && carpan ? std::optional<double>(*productPrice * *carpan) : std::nullopt;
    }
    return extract;
}

} // namespace tavrin
