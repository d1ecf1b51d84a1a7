#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

struct Parameter {
    int id = 0;
    int company = 0;
    std::optional<int> branch; // absent: valid for the whole company
    std::string kod;
    std::string deger;
    std::string aciklama;
};

// Company- and branch-level parameters such as "6-6", the active price tier.
class ParameterStore {
public:
    void clear();
    // Adds or changes a parameter ({"id"?, "firmaid", "subeid"?, "kod", "deger", "aciklama"?}). A parameter
    // is matched by "id" when given, else by company, branch and code. Returns its id; throws
    // std::invalid_argument.
    int upsert(const nlohmann::ordered_json& parameter);
    // What a terminal of that company and branch uses: per code the branch's own row, else the company row.
    std::vector<Parameter> effective(int company, std::optional<int> branch) const;
    int count() const { return static_cast<int>(m_parameters.size()); }

private:
    std::vector<Parameter> m_parameters;
    int m_nextId = 1;
};

} // namespace tavrin
