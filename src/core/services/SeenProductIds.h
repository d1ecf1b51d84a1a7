#pragma once

#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace tavrin {

// The product ids received on the pages of one paging loop. A server that sends records of an earlier page
// again (the same page over and over, say) would keep the loop asking for ever; the caller ends it instead.
// No page limit is needed, so a catalogue of any size still downloads. About 8 bytes per id.
class SeenProductIds {
public:
    // The ids of a page: each JSON object's "id" in its text form, read as an integer text; others are
    // left out.
    static std::vector<qint64> idsOf(const nlohmann::ordered_json& records);

    // Adds a page's ids; false when one of them came on an earlier page.
    bool addPage(std::vector<qint64> ids);
    // As addPage, but a repeated record throws the SyncError that ends the run (`page` counts from 0).
    void addNewPage(std::vector<qint64> ids, qint64 page);
    void addNewPage(const nlohmann::ordered_json& records, qint64 page) { addNewPage(idsOf(records), page); }

private:
    bool contains(qint64 id) const;

    // Sorted runs, each at most half the size of the one before, so a lookup is a few binary searches and
    // adding a page moves each id only a logarithmic number of times.
    std::vector<std::vector<qint64>> m_runs;
};

} // namespace tavrin
