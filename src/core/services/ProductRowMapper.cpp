/*
 * Builds local database rows from a server product record: one item row, plus one row for each
 * alternate unit that has a usable id. addRowsOf() skips a record without an id and otherwise
 * appends what rowsOf() puts together from productRow() and altBirimRow(). Nothing is kept between
 * calls; the company and the edit time come from the caller. Prices stay in text form, and only a
 * unit's id and company are parsed to integers here.
 */
#include "core/services/ProductRowMapper.h"

#include "core/models/ProductRecordsModel.h"
#include "core/services/IntegerText.h"

#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

// Keeps absent and empty apart: a missing field becomes a null value, while an empty text that was
// sent stays a text.
DbValue textOrNull(const std::optional<QString>& value) {
    return value ? DbValue(*value) : DbValue();
}

// Compact JSON of the pictures, keys "id" then "url"; null when there are none.
DbValue documentsValue(const ProductRecordsModel& product) {
    if (!product.documents() || product.documents()->empty()) {
        return DbValue();
    }
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ProductDocumentModel& document : *product.documents()) {
        array.push_back(document.toJson());
    }
    // dump() with no indent writes one line of UTF-8, the encoding fromStdString() expects.
    return QString::fromStdString(array.dump());
}

} // namespace

// Without an id the result would carry serverId 0 and a null "vexa_id", so the caller has to check
// first, as addRowsOf() does.
ProductRows ProductRowMapper::rowsOf(const ProductRecordsModel& product, qint64 company,
                                     const QString& editedAt) {
    ProductRows rows{product.id().value_or(0), productRow(product, company, editedAt), {}};
    if (product.altbirim()) {
        for (const ProductAltBirimModel& unit : *product.altbirim()) {
            // A unit that gives no row is left out and the rest go on: ids "11", absent and "13"
            // give two rows. The 0 is a placeholder, as the product's local row has no id yet.
            if (auto row = altBirimRow(unit, 0, company)) {
                rows.units.push_back(std::move(*row));
            }
        }
    }
    return rows;
}

void ProductRowMapper::addRowsOf(std::vector<ProductRows>& rows, const ProductRecordsModel& product,
                                 qint64 company, const QString& editedAt) {
    if (product.id()) {
        rows.push_back(rowsOf(product, company, editedAt));
    }
}

// Formats the time on each call. For many products written together, the text overload lets them
// share one value formatted once.
Row ProductRowMapper::productRow(const ProductRecordsModel& product, qint64 company,
                                 const QDateTime& writtenAt) {
    return productRow(product, company, editDatetime(writtenAt));
}

Row ProductRowMapper::productRow(const ProductRecordsModel& p, qint64 company, const QString& editedAt) {
    // An absent "name" becomes QString(), where the other optional texts become null. "firmaid"
    // prefers the record's own: with company 5, a record holding 7 gives 7 and one without gives
    // 5.
    return Row{
        {QStringLiteral("vexa_id"), p.id() ? DbValue(*p.id()) : DbValue()},
        {QStringLiteral("name"), p.name().value_or(QString())},
        {QStringLiteral("unit"), textOrNull(p.unit())},
        {QStringLiteral("sales_price"), textOrNull(p.salesPrice())},
        {QStringLiteral("sales_price2"), textOrNull(p.salesPrice2())},
        {QStringLiteral("sales_price3"), textOrNull(p.salesPrice3())},
        {QStringLiteral("sales_price4"), textOrNull(p.salesPrice4())},
        {QStringLiteral("sales_price5"), textOrNull(p.salesPrice5())},
        {QStringLiteral("item_number"), textOrNull(p.itemNumber())},
        {QStringLiteral("sales_tax"), textOrNull(p.salesTax())},
        {QStringLiteral("purchase_tax"), textOrNull(p.purchaseTax())},
        {QStringLiteral("type"), textOrNull(p.type())},
        {QStringLiteral("negative_stock"), textOrNull(p.negativeStock())},
        {QStringLiteral("status"), textOrNull(p.status())},
        {QStringLiteral("barkod"), textOrNull(p.barkod())},
        {QStringLiteral("barkod2"), textOrNull(p.barkod2())},
        {QStringLiteral("barkod3"), textOrNull(p.barkod3())},
        {QStringLiteral("urungrubu"), textOrNull(p.urungrubu())},
        {QStringLiteral("grupid"), textOrNull(p.grupid())},
        {QStringLiteral("fiyatkur"), textOrNull(p.fiyatkur())},
        {QStringLiteral("fiyatkur2"), textOrNull(p.fiyatkur2())},
        {QStringLiteral("fiyatkur3"), textOrNull(p.fiyatkur3())},
        {QStringLiteral("fiyatkur4"), textOrNull(p.fiyatkur4())},
        {QStringLiteral("fiyatkur5"), textOrNull(p.fiyatkur5())},
        {QStringLiteral("firmaid"), p.firmaid().value_or(company)},
        {QStringLiteral("marka_isim"), textOrNull(p.markaIsim())},
        {QStringLiteral("hizli_satis"), textOrNull(p.hizliSatis())},
        {QStringLiteral("documents"), documentsValue(p)},
        {QStringLiteral("edit_datetime"), editedAt},
    };
}

std::optional<Row> ProductRowMapper::altBirimRow(const ProductAltBirimModel& u, qint64 itemId,
                                                 qint64 company) {
    // Both ids of a unit arrive as text. An unusable "id" costs the unit its row, whereas an
    // unusable "firmaid" below only falls back to `company`.
    const auto vexaId = IntegerText::parse(u.id().value_or(QString()));
    if (!vexaId) {
        return std::nullopt;
    }
    const auto firmaId = IntegerText::parse(u.firmaid().value_or(QString()));
    return Row{
        {QStringLiteral("vexa_id"), *vexaId},
        {QStringLiteral("item_id"), itemId},
        {QStringLiteral("firmaid"), firmaId.value_or(company)},
        {QStringLiteral("ana_birim"), textOrNull(u.anaBirim())},
        {QStringLiteral("alt_birim"), textOrNull(u.altBirim())},
        {QStringLiteral("carpan"), textOrNull(u.carpan())},
        {QStringLiteral("fiyat_1"), textOrNull(u.fiyat1())},
        {QStringLiteral("fiyat_2"), textOrNull(u.fiyat2())},
        {QStringLiteral("fiyat_3"), textOrNull(u.fiyat3())},
        {QStringLiteral("fiyat_4"), textOrNull(u.fiyat4())},
        {QStringLiteral("fiyat_5"), textOrNull(u.fiyat5())},
        {QStringLiteral("fiyatkur_1"), textOrNull(u.fiyatkur1())},
        {QStringLiteral("fiyatkur_2"), textOrNull(u.fiyatkur2())},
        {QStringLiteral("fiyatkur_3"), textOrNull(u.fiyatkur3())},
        {QStringLiteral("fiyatkur_4"), textOrNull(u.fiyatkur4())},
        {QStringLiteral("fiyatkur_5"), textOrNull(u.fiyatkur5())},
        {QStringLiteral("barkod"), textOrNull(u.barkod())},
        {QStringLiteral("barkod_kodu"), textOrNull(u.barkodKodu())},
    };
}

// The text carries no offset, so it depends on the machine's time zone: 08:48:49.123 UTC at UTC+3
// gives 11:48:49.123. Milliseconds take three digits, 5 ms being .005.
QString ProductRowMapper::editDatetime(const QDateTime& writtenAt) {
    return writtenAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace tavrin
