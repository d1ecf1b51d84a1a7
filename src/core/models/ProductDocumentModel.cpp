/*
 * Turns one product picture into JSON and back by handing WireCodec the class's kFields, so a new
 * member needs an entry there to be read or written.
 */
#include "core/models/ProductDocumentModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

ProductDocumentModel::ProductDocumentModel(std::optional<qint64> id, std::optional<QString> url)
    : m_id(id)
    , m_url(std::move(url)) {}

ProductDocumentModel ProductDocumentModel::fromJson(const nlohmann::ordered_json& json) {
    return WireCodec::read<ProductDocumentModel>(json, "ProductDocumentModel");
}

nlohmann::ordered_json ProductDocumentModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
