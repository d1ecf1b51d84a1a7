#pragma once

// The envelope of every back-office reply: payload, error text and HTTP status, each possibly absent.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tavrin {

template <typename T = nlohmann::ordered_json> struct BaseResponseModel {
    std::optional<T> data;
    std::optional<QString> error;
    std::optional<int> statusCode;

    // A reply counts as good when a 2xx status arrived and no error text is set.
    bool isSuccess() const { return statusCode && *statusCode >= 200 && *statusCode <= 299 && !error; }
};

using RawResponse = BaseResponseModel<nlohmann::ordered_json>;

} // namespace tavrin
