#pragma once

#include "core/models/BaseResponseModel.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace tavrin {

// The stored session a synchronization run works with, and the request bodies built from it.
struct SyncSession {
    qint64 company = 0;
    std::optional<qint64> branch;
    std::optional<QString> token;
    std::optional<QString> user;

    // CustomRequestModel body of the product and parameter list calls.
    nlohmann::ordered_json listBody(const QString& type, qint64 page, qint64 offset) const;
    // CustomMarkAsDeleteModel body of both acknowledgement calls.
    nlohmann::ordered_json acknowledgeBody(std::vector<qint64> deletedIds,
                                           std::vector<qint64> otherIds) const;

    // The "records" list of a good reply whose data is an object; null when "records" is not a list.
    // `isObjectReply` tells whether the reply was good and its data an object at all.
    static const nlohmann::ordered_json* recordsOf(const RawResponse& reply, bool* isObjectReply = nullptr);
};

} // namespace tavrin
