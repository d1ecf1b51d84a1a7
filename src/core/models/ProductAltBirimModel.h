/*
 * Holds an alternate unit as optional texts, filled from JSON by fromJson and then read through
 * const getters, as there are no setters. kFields ties each JSON key to its member, and it stands
 * after the members because its initializer can only name members already declared. A new field
 * therefore needs a member, a getter and an entry in that list. Numbers stay text here, so code
 * that calculates with them has to convert them first.
 */
#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// One alternate unit or pack of a product. Every field is text on the wire, ids included; they become
// integers only when stored. Built by fromJson only.
class ProductAltBirimModel final : public BaseModel<ProductAltBirimModel> {
public:
    // Leaves every field without a value, which is not the same as an empty text.
    ProductAltBirimModel() = default;

    // Throws WireFormatError when the value is not a readable alternate-unit object.
    static ProductAltBirimModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // The getters return references into this object, so copy the value if it must outlive the
    // model, above all when the model is a temporary straight from fromJson.
    const std::optional<QString>& id() const { return m_id; }
    const std::optional<QString>& itemId() const { return m_itemId; }
    const std::optional<QString>& firmaid() const { return m_firmaid; }
    const std::optional<QString>& anaBirim() const { return m_anaBirim; }
    const std::optional<QString>& altBirim() const { return m_altBirim; }
    // The multiplier as received, for example the text "12"; it may be absent or not a number.
    const std::optional<QString>& carpan() const { return m_carpan; }
    // The digit is the price tier: fiyat3 has the key fiyat_3, the same name PriceExtract builds
    // as the column for tier 3.
    const std::optional<QString>& fiyat1() const { return m_fiyat1; }
    const std::optional<QString>& fiyat2() const { return m_fiyat2; }
    const std::optional<QString>& fiyat3() const { return m_fiyat3; }
    const std::optional<QString>& fiyat4() const { return m_fiyat4; }
    const std::optional<QString>& fiyat5() const { return m_fiyat5; }
    // Each currency belongs to the price with the same digit, as PriceExtract reads both with one
    // suffix; keep the two groups in step when tiers change.
    const std::optional<QString>& fiyatkur1() const { return m_fiyatkur1; }
    const std::optional<QString>& fiyatkur2() const { return m_fiyatkur2; }
    const std::optional<QString>& fiyatkur3() const { return m_fiyatkur3; }
    const std::optional<QString>& fiyatkur4() const { return m_fiyatkur4; }
    const std::optional<QString>& fiyatkur5() const { return m_fiyatkur5; }
    // Two separate keys, barkod and barkod_kodu; one being present says nothing about the other.
    const std::optional<QString>& barkod() const { return m_barkod; }
    const std::optional<QString>& barkodKodu() const { return m_barkodKodu; }

private:
    std::optional<QString> m_id;
    std::optional<QString> m_itemId;
    // The key is firmaid, without the underscore that item_id has.
    std::optional<QString> m_firmaid;
    std::optional<QString> m_anaBirim;
    std::optional<QString> m_altBirim;
    std::optional<QString> m_carpan;
    std::optional<QString> m_fiyat1;
    std::optional<QString> m_fiyat2;
    std::optional<QString> m_fiyat3;
    std::optional<QString> m_fiyat4;
    std::optional<QString> m_fiyat5;
    std::optional<QString> m_fiyatkur1;
    std::optional<QString> m_fiyatkur2;
    std::optional<QString> m_fiyatkur3;
    std::optional<QString> m_fiyatkur4;
    std::optional<QString> m_fiyatkur5;
    std::optional<QString> m_barkod;
    std::optional<QString> m_barkodKodu;

    using M = ProductAltBirimModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"id", &M::m_id},
                                        WireField{"item_id", &M::m_itemId},
                                        WireField{"firmaid", &M::m_firmaid},
                                        WireField{"ana_birim", &M::m_anaBirim},
                                        WireField{"alt_birim", &M::m_altBirim},
                                        WireField{"carpan", &M::m_carpan},
                                        WireField{"fiyat_1", &M::m_fiyat1},
                                        WireField{"fiyat_2", &M::m_fiyat2},
                                        WireField{"fiyat_3", &M::m_fiyat3},
                                        WireField{"fiyat_4", &M::m_fiyat4},
                                        WireField{"fiyat_5", &M::m_fiyat5},
                                        WireField{"fiyatkur_1", &M::m_fiyatkur1},
                                        WireField{"fiyatkur_2", &M::m_fiyatkur2},
                                        WireField{"fiyatkur_3", &M::m_fiyatkur3},
                                        WireField{"fiyatkur_4", &M::m_fiyatkur4},
                                        WireField{"fiyatkur_5", &M::m_fiyatkur5},
                                        WireField{"barkod", &M::m_barkod},
                                        WireField{"barkod_kodu", &M::m_barkodKodu}};
};

} // namespace tavrin
