/*
 * Passes an alternate unit to and from JSON through WireCodec; the keys come from the header, not
 * from here.
 */
#include "core/models/ProductAltBirimModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

ProductAltBirimModel ProductAltBirimModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<ProductAltBirimModel>(json, "ProductAltBirimModel");
}

nlohmann::ordered_json ProductAltBirimModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
