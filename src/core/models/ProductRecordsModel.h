/*
 * Carries one product to and from its JSON form without interpreting its text. fromJson starts
 * from a default-constructed record and fills the members through kFields, and toJson walks the
 * same list, so the two directions stay in step. A member left out of kFields would stay null
 * after reading and be missing from the output. The member pointers in that list are also what
 * lets WireCodec reach the private members, since the class has no setters. The accessors return
 * references into the object, which must not outlive it.
 */
#pragma once

#include "core/models/BaseModel.h"
#include "core/models/ProductAltBirimModel.h"
#include "core/models/ProductDocumentModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace tavrin {

// One product of the product list. Prices of the five tiers and their currencies travel as text. Built by
// fromJson only.
class ProductRecordsModel final : public BaseModel<ProductRecordsModel> {
public:
    // WireCodec default-constructs the record before filling it, so this constructor must stay;
    // until then every member is null.
    ProductRecordsModel() = default;

    // Throws WireFormatError when the value is not a readable product object (a numeric price included).
    static ProductRecordsModel fromJson(const nlohmann::ordered_json& json);
    // Writes all 29 keys in kFields order, with null for a member that has no value; a key absent
    // on input therefore comes back as an explicit null.
    nlohmann::ordered_json toJson() const;

    const std::optional<qint64>& id() const { return m_id; }
    const std::optional<QString>& name() const { return m_name; }
    const std::optional<QString>& unit() const { return m_unit; }
    // Kept exactly as received: "12.50" is not parsed here, so a caller must handle text that is
    // no number as well as null.
    const std::optional<QString>& salesPrice() const { return m_salesPrice; }
    const std::optional<QString>& salesPrice2() const { return m_salesPrice2; }
    const std::optional<QString>& salesPrice3() const { return m_salesPrice3; }
    const std::optional<QString>& salesPrice4() const { return m_salesPrice4; }
    const std::optional<QString>& salesPrice5() const { return m_salesPrice5; }
    const std::optional<QString>& itemNumber() const { return m_itemNumber; }
    const std::optional<QString>& salesTax() const { return m_salesTax; }
    const std::optional<QString>& purchaseTax() const { return m_purchaseTax; }
    const std::optional<QString>& type() const { return m_type; }
    // Text, not a bool: WireCodec refuses JSON true or false for it.
    const std::optional<QString>& negativeStock() const { return m_negativeStock; }
    const std::optional<QString>& status() const { return m_status; }
    // Text keeps leading zeros, so "00123" stays distinct from "123"; a JSON number in this place
    // is refused.
    const std::optional<QString>& barkod() const { return m_barkod; }
    const std::optional<QString>& barkod2() const { return m_barkod2; }
    const std::optional<QString>& barkod3() const { return m_barkod3; }
    const std::optional<QString>& urungrubu() const { return m_urungrubu; }
    const std::optional<QString>& grupid() const { return m_grupid; }
    // A record may carry a price while the currency here is null; nothing in this class fills the
    // gap.
    const std::optional<QString>& fiyatkur() const { return m_fiyatkur; }
    const std::optional<QString>& fiyatkur2() const { return m_fiyatkur2; }
    const std::optional<QString>& fiyatkur3() const { return m_fiyatkur3; }
    const std::optional<QString>& fiyatkur4() const { return m_fiyatkur4; }
    const std::optional<QString>& fiyatkur5() const { return m_fiyatkur5; }
    // A number here, while SyncRecordsModel carries firmaid as text, so the two need a conversion
    // before they can be compared.
    const std::optional<qint64>& firmaid() const { return m_firmaid; }
    const std::optional<QString>& markaIsim() const { return m_markaIsim; }
    const std::optional<QString>& hizliSatis() const { return m_hizliSatis; }
    // Null and an empty list are kept apart: null or an absent key gives no value, [] gives an
    // empty vector.
    const std::optional<std::vector<ProductAltBirimModel>>& altbirim() const { return m_altbirim; }
    const std::optional<std::vector<ProductDocumentModel>>& documents() const { return m_documents; }

private:
    // A fractional JSON number loses its fraction on reading, so 7.9 becomes 7.
    std::optional<qint64> m_id;
    std::optional<QString> m_name;
    std::optional<QString> m_unit;
    std::optional<QString> m_salesPrice;
    std::optional<QString> m_salesPrice2;
    std::optional<QString> m_salesPrice3;
    std::optional<QString> m_salesPrice4;
    std::optional<QString> m_salesPrice5;
    std::optional<QString> m_itemNumber;
    std::optional<QString> m_salesTax;
    std::optional<QString> m_purchaseTax;
    std::optional<QString> m_type;
    std::optional<QString> m_negativeStock;
    std::optional<QString> m_status;
    std::optional<QString> m_barkod;
    std::optional<QString> m_barkod2;
    std::optional<QString> m_barkod3;
    std::optional<QString> m_urungrubu;
    std::optional<QString> m_grupid;
    std::optional<QString> m_fiyatkur;
    std::optional<QString> m_fiyatkur2;
    std::optional<QString> m_fiyatkur3;
    std::optional<QString> m_fiyatkur4;
    std::optional<QString> m_fiyatkur5;
    std::optional<qint64> m_firmaid;
    std::optional<QString> m_markaIsim;
    std::optional<QString> m_hizliSatis;
    // One unreadable element rejects the whole product, not just that element; the error then
    // names altbirim and the element's index.
    std::optional<std::vector<ProductAltBirimModel>> m_altbirim;
    std::optional<std::vector<ProductDocumentModel>> m_documents;

    using M = ProductRecordsModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{
        WireField{"id", &M::m_id},
        WireField{"name", &M::m_name},
        WireField{"unit", &M::m_unit},
        WireField{"sales_price", &M::m_salesPrice},
        WireField{"sales_price2", &M::m_salesPrice2},
        WireField{"sales_price3", &M::m_salesPrice3},
        WireField{"sales_price4", &M::m_salesPrice4},
        WireField{"sales_price5", &M::m_salesPrice5},
        WireField{"item_number", &M::m_itemNumber},
        WireField{"sales_tax", &M::m_salesTax},
        WireField{"purchase_tax", &M::m_purchaseTax},
        WireField{"type", &M::m_type},
        WireField{"negative_stock", &M::m_negativeStock},
        WireField{"status", &M::m_status},
        WireField{"barkod", &M::m_barkod},
        WireField{"barkod2", &M::m_barkod2},
        WireField{"barkod3", &M::m_barkod3},
        WireField{"urungrubu", &M::m_urungrubu},
        WireField{"grupid", &M::m_grupid},
        WireField{"fiyatkur", &M::m_fiyatkur},
        WireField{"fiyatkur2", &M::m_fiyatkur2},
        WireField{"fiyatkur3", &M::m_fiyatkur3},
        WireField{"fiyatkur4", &M::m_fiyatkur4},
        WireField{"fiyatkur5", &M::m_fiyatkur5},
        WireField{"firmaid", &M::m_firmaid},
        WireField{"marka_isim", &M::m_markaIsim},
        WireField{"hizli_satis", &M::m_hizliSatis},
        WireField{"altbirim", &M::m_altbirim},
        WireField{"documents", &M::m_documents},
    };
};

} // namespace tavrin
