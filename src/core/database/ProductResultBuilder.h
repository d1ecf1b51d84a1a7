#pragma once

#include "core/database/DbValue.h"
#include "core/models/ProductLookupResult.h"

#include <optional>
#include <vector>

namespace tavrin {

// Turns the rows a barcode lookup found into what the product card shows. Pure functions: only a null
// column takes a default; an empty stored text is used as it is.
class ProductResultBuilder {
public:
    // The image storage base: the deployment's storage host followed by "/storage".
    static QString storageBaseUrl();

    // A product match. `units` are the product's alternate units in local id order.
    static ProductLookupResult buildResultFromItemRecord(const Row& item, const std::vector<Row>& units,
                                                         const QString& barcode, int tier,
                                                         const QString& storageBase);
    // A match on one of the product's alternate units: named "<product> (<unit>)", priced for the unit.
    static ProductLookupResult buildResultFromAltBirimRecord(const Row& item, const Row& unit,
                                                             const QString& barcode, int tier,
                                                             const QString& storageBase);
    // The "url" of the first element of a documents JSON array: kept when it is an http(s) address,
    // otherwise joined to `storageBase` with "/". None for anything else.
    static std::optional<QString> extractImageUrl(const std::optional<DbValue>& documents,
                                                  const QString& storageBase);
};

} // namespace tavrin
