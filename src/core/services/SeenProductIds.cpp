/*
 * Detects a server that repeats products across pages. Ids are read from a page's JSON, checked
 * against the sorted runs kept from earlier pages, and then stored as a new run that may be merged
 * with older ones. A repeated id leaves the runs as they were, and addNewPage turns it into an
 * exception.
 */
#include "core/services/SeenProductIds.h"

#include "core/services/IntegerText.h"
#include "core/services/ParameterRowMapper.h"
#include "core/services/SyncError.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace tavrin {

std::vector<qint64> SeenProductIds::idsOf(const nlohmann::ordered_json& records) {
    std::vector<qint64> ids;
    for (const auto& element : records) {
        if (!element.is_object()) {
            continue;
        }
        const auto id = element.find("id");
        if (id != element.end() && !id->is_null()) {
            if (const auto parsed = IntegerText::parse(ParameterRowMapper::textForm(*id))) {
                ids.push_back(*parsed);
            }
        }
    }
    return ids;
}

bool SeenProductIds::addPage(std::vector<qint64> page) {
    if (std::any_of(page.begin(), page.end(), [this](qint64 id) { return contains(id); })) {
        return false;
    }
    // Duplicates within one page are dropped without a refusal, since the check above compares
    // with earlier pages alone.
    std::sort(page.begin(), page.end());
    page.erase(std::unique(page.begin(), page.end()), page.end());
    m_runs.push_back(std::move(page));
    // Merges while the run before the last is at most twice its size. With runs of 500 and 100, a
    // page of 60 joins the 100 to make 160, and merging stops because 500 exceeds 320.
    while (m_runs.size() >= 2 && m_runs[m_runs.size() - 2].size() <= 2 * m_runs.back().size()) {
        std::vector<qint64> last = std::move(m_runs.back());
        m_runs.pop_back();
        std::vector<qint64>& into = m_runs.back();
        std::vector<qint64> merged;
        merged.reserve(into.size() + last.size());
        std::merge(into.begin(), into.end(), last.begin(), last.end(), std::back_inserter(merged));
        into = std::move(merged);
    }
    return true;
}

void SeenProductIds::addNewPage(std::vector<qint64> ids, qint64 page) {
    if (!addPage(std::move(ids))) {
        throw SyncError(
            QStringLiteral("Sunucu daha önce gönderdiği ürünleri %1. sayfada yeniden gönderdi; ürün listesi "
                           "bitmediği için senkronizasyon durduruldu.")
                .arg(page + 1));
    }
}

bool SeenProductIds::contains(qint64 id) const {
    return std::any_of(m_runs.begin(), m_runs.end(), [id](const std::vector<qint64>& run) {
        return std::binary_search(run.begin(), run.end(), id);
    });
}

} // namespace tavrin
