#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace tavrin {

// What a fault does to the answer of a call it catches.
enum class FaultAction {
    None,       // answer normally (used with a delay alone)
    Status,     // answer the given status, reason phrase and body instead of the real answer
    Malformed,  // 200 with a body that is not valid JSON
    Truncated,  // the real answer, cut off half-way through its body, then the connection closes
    Close,      // close the connection without answering
    TinyValues, // 200 with a product page of `bytes` bytes whose "records" are tiny values ([0,0,...])
    Inventing,  // 200 with a full product page of products never sent before, at every call it catches
};

struct FaultRule {
    QString path; // empty: every call; otherwise "op-Product/listProduct" or "/storage/items/su.png"
    int remaining = 1;
    int delayMs = 0;
    FaultAction action = FaultAction::None;
    int status = 500;
    bool customReason = false; // false: the standard phrase of the status
    QByteArray reason;
    QByteArray body;
    qint64 bytes = 60LL * 1024 * 1024; // size of a TinyValues body
    int served = 0;                    // calls this rule caught before this one
};

// Queue of test faults set through the admin calls; the first rule matching a call is used and counted down.
class FaultInjector {
public:
    // Reads {"path", "count", "delay_ms", "action", "status", "reason", "body", "bytes"}; throws
    // std::invalid_argument.
    static FaultRule ruleFromJson(const nlohmann::ordered_json& spec);

    void add(FaultRule rule) { m_rules.push_back(std::move(rule)); }
    void clear() { m_rules.clear(); }
    // Calls still to be caught, summed over the rules.
    int pending() const;
    // The fault for a call to `path` (the part after the API base, or the full storage path), if any.
    std::optional<FaultRule> take(const QString& path);

private:
    std::deque<FaultRule> m_rules;
};

} // namespace tavrin
