#pragma once

#include "core/models/BaseResponseModel.h"

#include <QString>
#include <optional>

namespace tavrin {

// The reply object's own "message", as text whatever its JSON kind; none when there is no such key (or it
// is null). Back offices explain a refusal there, in Turkish.
std::optional<QString> replyMessage(const RawResponse& raw);

} // namespace tavrin
