/*
 * Passes product records to and from WireCodec; kFields in the class decides which keys are read
 * and written, and in what order.
 */
#include "core/models/ProductRecordsModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

ProductRecordsModel ProductRecordsModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<ProductRecordsModel>(json, "ProductRecordsModel");
}

nlohmann::ordered_json ProductRecordsModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
