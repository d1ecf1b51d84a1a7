/*
 * Keeps parameters as a flat list of company rows and branch rows, and works out which of them
 * apply to a branch. upsert checks the JSON before it touches the list, so a rejected parameter
 * changes nothing. effective lays branch rows over company rows at each call, with no stored
 * result to keep up to date.
 */
#include "ParameterStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

// Text is taken without its JSON quotes and null becomes empty; other values keep their JSON form,
// so 5 gives "5" and true gives "true".
std::string textForm(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    return value.is_string() ? value.get<std::string>() : value.dump();
}

Parameter readParameter(const Json& in) {
    if (!in.is_object() || !in.contains("firmaid") || !in["firmaid"].is_number_integer() ||
        !in.contains("kod") || !in["kod"].is_string() || in["kod"].get<std::string>().empty()) {
        throw std::invalid_argument("a parameter needs an integer \"firmaid\" and a text \"kod\"");
    }
    Parameter p;
    // An id that is missing or not an integer becomes 0, which makes upsert match by company,
    // branch and code.
    p.id = in.contains("id") && in["id"].is_number_integer() ? in["id"].get<int>() : 0;
    p.company = in["firmaid"].get<int>();
    if (in.contains("subeid") && !in["subeid"].is_null()) {
        if (!in["subeid"].is_number_integer()) {
            throw std::invalid_argument("parameter \"subeid\" must be an integer or null");
        }
        p.branch = in["subeid"].get<int>();
    }
    p.kod = in["kod"].get<std::string>();
    p.deger = textForm(in.value("deger", Json()));
    p.aciklama = textForm(in.value("aciklama", Json()));
    return p;
}

} // namespace

void ParameterStore::clear() {
    m_parameters.clear();
    m_nextId = 1;
}

int ParameterStore::upsert(const nlohmann::ordered_json& parameter) {
    Parameter p = readParameter(parameter);
    auto it = std::find_if(m_parameters.begin(), m_parameters.end(), [&p](const Parameter& q) {
        return p.id > 0 ? q.id == p.id : q.company == p.company && q.branch == p.branch && q.kod == p.kod;
    });
    if (it != m_parameters.end()) {
        // The whole row is replaced, so a field left out of the input is emptied. The stored id is
        // put back first because p.id is 0 when the match was by code.
        p.id = it->id;
        *it = p;
        return p.id;
    }
    if (p.id <= 0) {
        p.id = m_nextId;
    }
    // Keeps new ids above the given ones: after a row with id 40, the next automatic id is 41.
    m_nextId = std::max(m_nextId, p.id + 1);
    m_parameters.push_back(p);
    return p.id;
}

// With company rows A and B and branch rows B and C, the result is A, the branch's B, then C.
std::vector<Parameter> ParameterStore::effective(int company, std::optional<int> branch) const {
    std::vector<Parameter> out;
    for (const Parameter& p : m_parameters) {
        if (p.company != company || p.branch.has_value()) {
            continue;
        }
        const auto own = std::find_if(m_parameters.begin(), m_parameters.end(), [&](const Parameter& q) {
            // The test of branch comes first because two absent optionals compare equal, and
            // company rows would then pass as branch rows.
            return branch && q.company == company && q.branch == branch && q.kod == p.kod;
        });
        out.push_back(own != m_parameters.end() ? *own : p);
    }
    for (const Parameter& p : m_parameters) {
        // Adds codes that have no company row; checking against out keeps a code from appearing
        // twice.
        const bool branchOnly =
            branch && p.company == company && p.branch == branch &&
            std::none_of(out.begin(), out.end(), [&](const Parameter& q) { return q.kod == p.kod; });
        if (branchOnly) {
            out.push_back(p);
        }
    }
    return out;
}

} // namespace tavrin
