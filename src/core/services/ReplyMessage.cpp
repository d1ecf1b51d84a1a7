/*
 * Extracts a reply's message as text: a JSON string comes back unquoted, any other kind as its
 * JSON dump, so 42 gives "42".
 */
#include "core/services/ReplyMessage.h"

namespace tavrin {

std::optional<QString> replyMessage(const RawResponse& raw) {
    if (!raw.data || !raw.data->is_object()) {
        return std::nullopt;
    }
    const auto it = raw.data->find("message");
    if (it == raw.data->end() || it->is_null()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

} // namespace tavrin
