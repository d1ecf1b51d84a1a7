#include "core/services/ProductPageReader.h"

#include "core/models/JsonEventScanner.h"
#include "core/models/WireEventReader.h"
#include "core/services/SeenProductIds.h"
#include "core/services/SyncError.h"

#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

// The parse events of a page body: the elements of the top-level "records" list go to WireEventReader, one
// product at a time, and each product to its rows when its record ends; everything else is built into a
// JSON tree. An event it does not take (see ProductPageReader) stops the parse.
class PageEvents {
public:
    PageEvents(qint64 company, const QString& editedAt)
        : m_company(company)
        , m_editedAt(editedAt) {}

    Json body;
    std::optional<ProductPageRecords> records; // once the top-level "records" list began

    bool null() { return reading() ? m_reader.null() : place(nullptr); }
    bool boolean(bool value) { return reading() ? m_reader.boolean() : place(value); }
    bool number_integer(Json::number_integer_t value) {
        return reading() ? m_reader.integer(value) : place(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return reading() ? m_reader.unsignedInteger(value) : place(value);
    }
    bool number_float(Json::number_float_t value, const std::string&) {
        return reading() ? m_reader.floating() : place(value);
    }
    bool string(std::string& value) { return reading() ? m_reader.string(value) : place(std::move(value)); }

    bool start_object(std::size_t) {
        if (++m_depth > ReplyBody::kMaxDepth) {
            return false;
        }
        if (reading()) {
            return m_reader.startObject();
        }
        if (inRecords()) {
            if (records->size >= ProductPageReader::kMaxRecords) {
                return false; // the ordinary reading refuses it without mapping its records
            }
            m_product = ProductRecordsModel();
            m_reader.begin(m_product);
            m_reading = true;
            return true;
        }
        return open(Json::object());
    }

    bool key(std::string& key) {
        if (reading()) {
            return m_reader.key(key);
        }
        if (m_open.size() == 1 && key == "records") {
            if (m_sawRecords) {
                return false; // which one counts is the JSON tree's to say
            }
            m_sawRecords = true;
            m_recordsNext = true;
        }
        m_key = std::move(key);
        return true;
    }

    bool end_object() {
        --m_depth;
        if (reading()) {
            if (!m_reader.endObject()) {
                return false;
            }
            m_reading = !m_reader.done();
            if (!m_reading) {
                if (!m_product.id()) {
                    return false; // not a product record: the ordinary reading fails the page
                }
                addProduct();
            }
            return true;
        }
        m_open.pop_back();
        return true;
    }

    bool start_array(std::size_t) {
        if (++m_depth > ReplyBody::kMaxDepth) {
            return false;
        }
        if (reading()) {
            return m_reader.startArray();
        }
        if (m_recordsNext) {
            m_recordsNext = false;
            records.emplace();
            records->rows = std::make_shared<std::vector<ProductRows>>();
            m_inRecords = true;
            return true;
        }
        return open(Json::array());
    }

    bool end_array() {
        --m_depth;
        if (reading()) {
            return m_reader.endArray();
        }
        if (inRecords()) {
            m_inRecords = false;
            return true;
        }
        m_open.pop_back();
        return true;
    }

private:
    bool reading() const { return m_reading; }

    void addProduct() {
        ++records->size;
        if (m_product.id()) {
            records->ids.push_back(*m_product.id());
        }
        ProductRowMapper::addRowsOf(*records->rows, m_product, m_company, m_editedAt);
    }
    bool inRecords() const { return m_inRecords && !m_reading; }

    // Where the next value of the tree goes; none for the top level, or inside the records list, where
    // only objects are read this way.
    Json* slot() {
        m_recordsNext = false;
        if (m_open.empty() || inRecords()) {
            return nullptr;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(nullptr);
            return &parent.back();
        }
        return &parent[m_key];
    }

    bool place(Json value) {
        Json* target = slot();
        if (target == nullptr) {
            return false;
        }
        *target = std::move(value);
        return true;
    }

    bool open(Json container) {
        if (m_open.empty()) {
            if (!container.is_object()) {
                return false; // only an object body is read this way
            }
            body = std::move(container);
            m_open.push_back(&body);
            return true;
        }
        Json* target = slot();
        if (target == nullptr) {
            return false;
        }
        *target = std::move(container);
        m_open.push_back(target);
        return true;
    }

    qint64 m_company;
    const QString& m_editedAt;
    WireEventReader m_reader;
    ProductRecordsModel m_product; // the record being read
    std::vector<Json*> m_open;     // the objects and arrays of the tree not yet closed
    std::string m_key;             // the key of the next value in an object of the tree
    int m_depth = 0;
    bool m_sawRecords = false;
    bool m_recordsNext = false; // the value of the top-level "records" comes next
    bool m_inRecords = false;
    bool m_reading = false; // inside a product
};

} // namespace

ReplyBody::Decoded ProductPageReader::read(const QByteArray& body) {
    m_records.reset();
    if (auto refused = ReplyBody::refusal(body)) {
        return *refused;
    }
    PageEvents events(m_company, m_editedAt);
    if (JsonEventScanner::scan(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                               events)) {
        ReplyBody::Decoded decoded;
        decoded.value = std::move(events.body);
        m_records = std::move(events.records);
        return decoded;
    }
    // The ordinary way, which decides and words what the events did not take.
    ReplyBody::Decoded decoded = ReplyBody::read(body);
    if (!decoded.value || !decoded.value->is_object()) {
        return decoded;
    }
    const auto records = decoded.value->find("records");
    if (records == decoded.value->end() || !records->is_array()) {
        return decoded;
    }
    ProductPageRecords page;
    page.size = records->size();
    page.ids = SeenProductIds::idsOf(*records);
    if (const auto fault = notAPage(page.size, page.ids)) {
        page.unreadable = std::make_exception_ptr(SyncError(*fault));
        decoded.value->erase(records);
        m_records = std::move(page);
        return decoded;
    }
    try {
        page.rows = std::make_shared<std::vector<ProductRows>>();
        for (const ProductRecordsModel& product : productsOf(*records)) {
            ProductRowMapper::addRowsOf(*page.rows, product, m_company, m_editedAt);
        }
    } catch (...) {
        page.rows.reset();
        page.unreadable = std::current_exception();
    }
    decoded.value->erase(records);
    m_records = std::move(page);
    return decoded;
}

std::optional<QString> ProductPageReader::notAPage(std::size_t size, const std::vector<qint64>& ids) {
    if (size > kMaxRecords) {
        return QStringLiteral("Sunucudan gelen ürün sayfası çok büyük: %1 kayıt (en fazla %2).")
            .arg(size)
            .arg(kMaxRecords);
    }
    if (ids.size() != size) {
        // A page is products, each with its id: anything else is a server fault, never an empty catalogue.
        return QStringLiteral(
            "Sunucudan gelen ürün sayfası okunamadı: \"records\" listesinde ürün kaydı olmayan öğe var.");
    }
    return std::nullopt;
}

std::vector<ProductRecordsModel> ProductPageReader::productsOf(const nlohmann::ordered_json& records) {
    std::vector<ProductRecordsModel> products;
    products.reserve(records.size());
    for (const auto& element : records) {
        if (element.is_object()) {
            products.push_back(ProductRecordsModel::fromJson(element));
        }
    }
    return products;
}

} // namespace tavrin
