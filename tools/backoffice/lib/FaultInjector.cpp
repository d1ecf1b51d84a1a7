/*
 * Turns JSON specifications into fault rules and hands them out to calls in queue order.
 * ruleFromJson only builds and checks a rule; it takes effect once add has queued it. Each call
 * that take matches uses up one count of a single rule, and a rule leaves the queue when its count
 * reaches zero.
 */
#include "FaultInjector.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tavrin {

namespace {

FaultAction actionFromName(const std::string& name) {
    if (name == "none") {
        return FaultAction::None;
    }
    if (name == "status") {
        return FaultAction::Status;
    }
    if (name == "malformed") {
        return FaultAction::Malformed;
    }
    if (name == "truncated") {
        return FaultAction::Truncated;
    }
    if (name == "close") {
        return FaultAction::Close;
    }
    if (name == "tiny_values") {
        return FaultAction::TinyValues;
    }
    if (name == "inventing") {
        return FaultAction::Inventing;
    }
    throw std::invalid_argument("unknown fault action: " + name);
}

} // namespace

FaultRule FaultInjector::ruleFromJson(const nlohmann::ordered_json& spec) {
    if (!spec.is_object()) {
        throw std::invalid_argument("fault must be a JSON object");
    }
    FaultRule rule;
    rule.path = QString::fromStdString(spec.value("path", std::string()));
    rule.remaining = spec.value("count", 1);
    rule.delayMs = spec.value("delay_ms", 0);
    if (rule.remaining < 1 || rule.delayMs < 0) {
        throw std::invalid_argument("count must be at least 1 and delay_ms not negative");
    }
    const bool hasStatus = spec.contains("status");
    // An explicit action wins. Without one, a "status" field alone means a status fault, and
    // neither means None, which leaves just the delay.
    rule.action = actionFromName(spec.value("action", std::string(hasStatus ? "status" : "none")));
    rule.status = spec.value("status", 500);
    if (rule.status < 100 || rule.status > 999) {
        throw std::invalid_argument("status must have three digits");
    }
    // An empty "reason" is still a custom one and sends an empty phrase; null or a missing field
    // keeps the standard phrase.
    if (spec.contains("reason") && !spec["reason"].is_null()) {
        rule.customReason = true;
        rule.reason = QByteArray::fromStdString(spec["reason"].get<std::string>());
        // A line break would end the status line early and turn the rest of the phrase into header
        // text.
        if (rule.reason.contains('\r') || rule.reason.contains('\n')) {
            throw std::invalid_argument("reason must be a single line");
        }
    }
    rule.body = QByteArray::fromStdString(spec.value("body", std::string()));
    rule.bytes = spec.value("bytes", rule.bytes);
    if (rule.bytes < 16 || rule.bytes > 1024LL * 1024 * 1024) {
        throw std::invalid_argument("bytes must be from 16 to 1 GiB");
    }
    return rule;
}

int FaultInjector::pending() const {
    int calls = 0;
    for (const FaultRule& rule : m_rules) {
        calls += rule.remaining;
    }
    return calls;
}

std::optional<FaultRule> FaultInjector::take(const QString& path) {
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        // The path must match exactly. A rule with an empty path catches every call, so it hides
        // the rules behind it until it is used up.
        if (!it->path.isEmpty() && it->path != path) {
            continue;
        }
        // Copied before the counters change, so the first catch reports served 0 and the second 1.
        // The copy also outlives the erase below.
        FaultRule hit = *it;
        ++it->served;
        if (--it->remaining <= 0) {
            m_rules.erase(it);
        }
        return hit;
    }
    return std::nullopt;
}

} // namespace tavrin
