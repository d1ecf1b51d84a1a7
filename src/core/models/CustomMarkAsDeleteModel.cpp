/*
 * Takes over the acknowledgement values and hands the whole record to WireCodec for its JSON form.
 * Including the codec here keeps it out of the header, which only forward-declares the JSON type.
 */
#include "core/models/CustomMarkAsDeleteModel.h"

#include "core/models/WireCodec.h"

namespace tavrin {

CustomMarkAsDeleteModel::CustomMarkAsDeleteModel(std::optional<QString> token, std::optional<QString> userid,
                                                 std::vector<qint64> deletedIds, std::vector<qint64> otherIds,
                                                 qint64 firmaid)
    : m_token(std::move(token))
    , m_userid(std::move(userid))
    , m_deletedIds(std::move(deletedIds))
    , m_otherIds(std::move(otherIds))
    , m_firmaid(firmaid) {}

nlohmann::ordered_json CustomMarkAsDeleteModel::toJson() const {
    return WireCodec::write(*this);
}

} // namespace tavrin
