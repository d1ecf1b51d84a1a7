#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// One picture of a product. The address is absolute or a path below the image storage endpoint.
class ProductDocumentModel final : public BaseModel<ProductDocumentModel> {
public:
    ProductDocumentModel() = default;
    ProductDocumentModel(std::optional<qint64> id, std::optional<QString> url);

    // Throws WireFormatError when the value is not a readable picture object.
    static ProductDocumentModel fromJson(const nlohmann::ordered_json& json);
    // Also the form stored in the product row: {"id": ..., "url": ...}.
    nlohmann::ordered_json toJson() const;

    const std::optional<qint64>& id() const { return m_id; }
    const std::optional<QString>& url() const { return m_url; }

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_url;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"id", &ProductDocumentModel::m_id},
                                        WireField{"url", &ProductDocumentModel::m_url}};
};

} // namespace tavrin
