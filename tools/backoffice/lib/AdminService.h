#pragma once

#include "HttpReply.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace tavrin {

struct BackofficeState;

// Calls below "/admin/" that tests and the demo use to change the catalogue (each change is logged for the
// terminals), to set faults and to look at what terminals sent.
class AdminService {
public:
    explicit AdminService(BackofficeState& state);

    static bool knows(const QString& action);
    // `action` is the path below "/admin/" ("products/upsert").
    HttpReply handle(const QString& action, const QByteArray& body);

private:
    nlohmann::ordered_json upsertProducts(const nlohmann::ordered_json& body);
    nlohmann::ordered_json deleteProducts(const nlohmann::ordered_json& body);
    nlohmann::ordered_json upsertParameters(const nlohmann::ordered_json& body);
    nlohmann::ordered_json addChange(const nlohmann::ordered_json& body);
    nlohmann::ordered_json addFaults(const nlohmann::ordered_json& body);
    nlohmann::ordered_json reset();
    nlohmann::ordered_json requests(const nlohmann::ordered_json& body);
    nlohmann::ordered_json summary() const;

    BackofficeState& m_state;
};

} // namespace tavrin
