#pragma once

#include "core/models/ProductRecordsModel.h"
#include "core/services/ProductRowMapper.h"
#include "core/services/ReplyBody.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

// The "records" list of a product page.
struct ProductPageRecords {
    std::size_t size = 0;    // elements, of whatever kind
    std::vector<qint64> ids; // as SeenProductIds::idsOf reads them
    // The rows of the JSON-object elements with an "id", read as products and mapped with
    // ProductRowMapper::rowsOf; none when an element could not be read.
    std::shared_ptr<std::vector<ProductRows>> rows;
    // What reading or mapping an element threw on the ordinary way: the WireFormatError of an unreadable
    // one. (On the scan an exception leaves read() itself.)
    std::exception_ptr unreadable;
};

// Reads the body of a product page, as BaseService's body reader on a pool thread: each record straight into
// a product while the body is scanned, and that product into its rows as soon as its record ends (while its
// texts are fresh in this thread's cache), with no JSON tree of the page in between; the rest of the body
// (status, message) becomes the reply's data as usual. A body it cannot read that way (not an object, a
// list element that is no object, a value only WireCodec can decide on, a repeated "records", nesting too
// deep) is read again with ReplyBody::read and WireCodec, so outcomes and error texts stay theirs.
//
// A page is product records: a "records" list with an element that is not an object with an "id", or with
// more than kMaxRecords elements, fails the page (`unreadable`) instead of passing for fewer products.
class ProductPageReader {
public:
    // Far above the 200 products a page is asked for; bounds the rows a page is mapped into.
    static constexpr std::size_t kMaxRecords = 2000;

    // The rows get `company` and `editedAt` as ProductRowMapper::rowsOf gives them.
    ProductPageReader(qint64 company, QString editedAt)
        : m_company(company)
        , m_editedAt(std::move(editedAt)) {}

    ReplyBody::Decoded read(const QByteArray& body);
    // The page's "records", when the body was an object with a list under that key.
    std::optional<ProductPageRecords> takeRecords() { return std::move(m_records); }

    // Why a "records" list of `size` elements with these product ids is no product page, if it is not.
    static std::optional<QString> notAPage(std::size_t size, const std::vector<qint64>& ids);
    // Every JSON-object element of `records` read as a product; WireFormatError for an unreadable one.
    static std::vector<ProductRecordsModel> productsOf(const nlohmann::ordered_json& records);

private:
    qint64 m_company;
    QString m_editedAt;
    std::optional<ProductPageRecords> m_records;
};

} // namespace tavrin
