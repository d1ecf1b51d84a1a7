/*
 * Builds the product card's data from database rows, for a barcode that matched either a product
 * or one of its alternate units. Both builders extract the product's price data first and hand its
 * price to the extraction for a unit, then put defaults in place of null columns and look for an
 * image. A unit's currency is its own, else the product's, else TL.
 */
#include "core/database/ProductResultBuilder.h"

#include "core/config/DeploymentConfig.h"
#include "core/models/PriceExtract.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin {

namespace {

const QString kTl = QStringLiteral("TL");

QString textOr(const Row& row, const char* column, const QString& fallback) {
    return columnText(row, QLatin1String(column)).value_or(fallback);
}

std::optional<QString> imageOf(const Row& item, const QString& storageBase) {
    return ProductResultBuilder::extractImageUrl(presentValue(item, QStringLiteral("documents")),
                                                 storageBase);
}

} // namespace

QString ProductResultBuilder::storageBaseUrl() {
    return DeploymentConfig::current().storageUrl + QStringLiteral("/storage");
}

ProductLookupResult ProductResultBuilder::buildResultFromItemRecord(const Row& item,
                                                                    const std::vector<Row>& units,
                                                                    const QString& barcode, int tier,
                                                                    const QString& storageBase) {
    const PriceExtract product = PriceExtract::extractPriceData(item, tier);
    const QString currency = product.currency.value_or(kTl);
    std::vector<AltBirimDisplayInfo> altBirimler;
    altBirimler.reserve(units.size());
    for (const Row& unit : units) {
        // Needs the product's price as well as the unit's row, so the product is extracted before
        // the loop.
        const PriceExtract own = PriceExtract::extractAltBirimPriceData(unit, tier, product.price);
        // With a product in USD, a unit without a currency shows USD. The results keep the order
        // of `units`.
        altBirimler.emplace_back(textOr(unit, "alt_birim", QStringLiteral("Birim")), own.price,
                                 own.currency.value_or(currency));
    }
    // The stored barkod wins over the `barcode` argument, which only stands in for a null column.
    return ProductLookupResult(textOr(item, "name", QString()), textOr(item, "barkod", barcode),
                               product.price, currency, textOr(item, "unit", QStringLiteral("Adet")),
                               imageOf(item, storageBase), std::move(altBirimler));
}

ProductLookupResult ProductResultBuilder::buildResultFromAltBirimRecord(const Row& item, const Row& unit,
                                                                        const QString& barcode, int tier,
                                                                        const QString& storageBase) {
    const PriceExtract product = PriceExtract::extractPriceData(item, tier);
    const PriceExtract own = PriceExtract::extractAltBirimPriceData(unit, tier, product.price);
    // Null and empty are treated alike here: the name then stays bare and the product's own unit
    // is shown. For an item "Su" and a unit "Koli", the name becomes "Su (Koli)" and the shown
    // unit "Koli".
    const QString unitName = textOr(unit, "alt_birim", QString());
    QString name = textOr(item, "name", QString());
    if (!unitName.isEmpty()) {
        name += QStringLiteral(" (") + unitName + QLatin1Char(')');
    }
    const QString currency = own.currency ? *own.currency : product.currency.value_or(kTl);
    const QString shownUnit = unitName.isEmpty() ? textOr(item, "unit", QStringLiteral("Adet")) : unitName;
    // The barcode comes from the unit's row, not the product's, and the list of alternate units
    // stays empty.
    return ProductLookupResult(name, textOr(unit, "barkod", barcode), own.price, currency, shownUnit,
                               imageOf(item, storageBase), {});
}

std::optional<QString> ProductResultBuilder::extractImageUrl(const std::optional<DbValue>& documents,
                                                             const QString& storageBase) {
    const QString text = documents ? dbValueToText(*documents) : QString();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A lone JSON object is refused too: only an array with at least one element goes on.
    if (error.error != QJsonParseError::NoError || !json.isArray() || json.array().isEmpty()) {
        return std::nullopt;
    }
    const QJsonValue first = json.array().first();
    // A first element that is no object gives a null value and a missing key an undefined one; the
    // isString() test below turns both away.
    const QJsonValue url = first.isObject() ? first.toObject().value(QStringLiteral("url")) : QJsonValue();
    if (!url.isString() || url.toString().isEmpty()) {
        return std::nullopt;
    }
    const QString value = url.toString();
    // The test is case-sensitive, and whatever fails it is taken as a path: "img/1.png" with the
    // base "S/storage" gives "S/storage/img/1.png".
    if (value.startsWith(QLatin1String("http://")) || value.startsWith(QLatin1String("https://"))) {
        return value;
    }
    return storageBase + QLatin1Char('/') + value;
}

} // namespace tavrin
