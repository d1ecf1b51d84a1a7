/*
 * Turns a run's session values into the JSON bodies of its list and acknowledgement calls, and
 * picks the record list out of a reply.
 */
#include "core/services/SyncSession.h"

#include "core/models/CustomMarkAsDeleteModel.h"
#include "core/models/CustomRequestModel.h"

#include <nlohmann/json.hpp>

namespace tavrin {

nlohmann::ordered_json SyncSession::listBody(const QString& type, qint64 page, qint64 offset) const {
    return CustomRequestModel(token, user, company, branch, type, page, offset).toJson();
}

nlohmann::ordered_json SyncSession::acknowledgeBody(std::vector<qint64> deletedIds,
                                                    std::vector<qint64> otherIds) const {
    return CustomMarkAsDeleteModel(token, user, std::move(deletedIds), std::move(otherIds), company).toJson();
}

const nlohmann::ordered_json* SyncSession::recordsOf(const RawResponse& reply, bool* isObjectReply) {
    const bool objectReply = reply.isSuccess() && reply.data && reply.data->is_object();
    if (isObjectReply != nullptr) {
        *isObjectReply = objectReply;
    }
    if (!objectReply) {
        return nullptr;
    }
    // The returned pointer aims into the reply's own data, so it is usable only while that data
    // stays in place. Null with isObjectReply true means "records" was absent or not an array.
    const auto it = reply.data->find("records");
    return it != reply.data->end() && it->is_array() ? &*it : nullptr;
}

} // namespace tavrin
