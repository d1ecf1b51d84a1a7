/*
 * Fills in the caller's part of a list request and passes the record to WireCodec for its JSON
 * form. The dates, time zone and quick-sale flag are absent from the constructor and keep their
 * header initializers.
 */
#include "core/models/CustomRequestModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

CustomRequestModel::CustomRequestModel(std::optional<QString> token, std::optional<QString> userid,
                                       qint64 firmaid, std::optional<qint64> subeid,
                                       std::optional<QString> type, qint64 page, qint64 offset)
    : m_token(std::move(token))
    , m_userid(std::move(userid))
    , m_firmaid(firmaid)
    , m_subeid(subeid)
    , m_type(std::move(type))
    , m_page(page)
    , m_offset(offset) {}

nlohmann::ordered_json CustomRequestModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
