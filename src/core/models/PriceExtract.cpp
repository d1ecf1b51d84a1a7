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

double PriceExtract::parseAmount(const std::optional<DbValue>& value, double fallback) {
    if (!value) {
        return fallback;
    }
    QString text = dbValueToText(*value);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : fallback;
}

PriceExtract PriceExtract::extractPriceData(const Row& item, int tier) {
    const int t = tierOrFirst(tier);
    const QString suffix = t == 1 ? QString() : QString::number(t);
    PriceExtract extract;
    extract.price = parseAmount(presentValue(item, QStringLiteral("sales_price") + suffix), 0);
    extract.currency = columnText(item, QStringLiteral("fiyatkur") + suffix).value_or(QStringLiteral("TL"));
    return extract;
}

PriceExtract PriceExtract::extractAltBirimPriceData(const Row& unit, int tier, double productPrice) {
    const QString suffix = QStringLiteral("_") + QString::number(tierOrFirst(tier));
    PriceExtract extract;
    extract.price = parseAmount(presentValue(unit, QStringLiteral("fiyat") + suffix), 0);
    extract.currency = columnText(unit, QStringLiteral("fiyatkur") + suffix);
    extract.carpan = parseAmount(presentValue(unit, QStringLiteral("carpan")), 1);
    if (!(extract.price > 0)) {
        extract.price = productPrice * extract.carpan;
    }
    return extract;
}

} // namespace tavrin
