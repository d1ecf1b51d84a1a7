#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavrin {

struct ChangeEntry {
    int id = 0;
    int company = 0;
    std::string recordId; // text on the wire; may be empty
    std::string changedAt;
    std::string modul;
    std::string tip;
    std::string tur;

    bool isProductChange() const { return modul == "Stok" && tip == "Kart"; }
    bool isParameterChange() const;
    // "sil" or "delete", whatever the case and surrounding spaces.
    bool isDeletion() const;
    std::optional<int> record() const;
};

// The change log that terminals read, with what each user has acknowledged. Acknowledgement is per user, so
// two users of one company each see every change until they confirm it themselves.
class ChangeLog {
public:
    void clear();
    // Appends an entry stamped with the current time; returns its id.
    int append(int company, const std::string& recordId, const std::string& modul, const std::string& tip,
               const std::string& tur);
    // A product written again makes its earlier, still listed deletions obsolete: a terminal applying them
    // after the write would lose the product.
    void dropProductDeletions(int productId);

    // Entries of the given companies the user has not acknowledged, oldest first.
    std::vector<ChangeEntry> pending(const std::string& user, const std::set<int>& companies) const;
    // Ids of the company's deleted products whose deletion the user has not acknowledged, each once.
    std::vector<int> pendingDeletedProducts(const std::string& user, int company) const;

    // The user's terminal received this entry in a change list.
    void noteSent(const std::string& user, int entryId);
    // Product acknowledgements: product ids confirmed as deleted, and confirmed otherwise (updates). They
    // name products, not entries, so they clear only entries the terminal had been sent: a change logged
    // after the terminal read the product stays listed for its next run.
    int acknowledgeProducts(const std::string& user, int company, const std::vector<int>& deletedIds,
                            const std::vector<int>& otherIds);
    // Parameter acknowledgements name change-log entry ids.
    int acknowledgeParameterChanges(const std::string& user, int company, const std::vector<int>& changeIds);
    // Everything logged so far counts as seen by the user (after a reset the terminal starts from scratch).
    void acknowledgeAll(const std::string& user);

    static nlohmann::ordered_json toJson(const ChangeEntry& entry);
    int size() const { return static_cast<int>(m_entries.size()); }

private:
    bool acknowledged(const std::string& user, int entryId) const;

    std::vector<ChangeEntry> m_entries;
    std::unordered_map<std::string, std::unordered_set<int>> m_acknowledged; // user id -> entry ids
    std::unordered_map<std::string, int> m_sentUpTo;                         // user id -> newest entry sent
    int m_nextId = 1;
};

} // namespace tavrin
