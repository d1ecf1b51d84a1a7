/*
 * Holds the change entries in one list in rising id order, and beside it, per user, the ids that
 * user has acknowledged and the highest id sent to them. Reading is a filter over that list, so
 * acknowledging leaves the entries in place for other users. noteSent has to come before
 * acknowledgeProducts, which skips entries above the user's sent mark.
 */
#include "ChangeLog.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

bool ChangeEntry::isParameterChange() const {
    return (modul == "GenelTanimlamalar" && tip == "Parametreler") ||
           (modul == "Kullanici" && tip == "Parametre");
}

// QString::toLower does not follow the system locale, so " SIL " becomes "sil" under a Turkish
// locale too.
bool ChangeEntry::isDeletion() const {
    const QString kind = QString::fromStdString(tur).trimmed().toLower();
    return kind == QLatin1String("sil") || kind == QLatin1String("delete");
}

// " 42 " gives 42; empty text, other text or a number too large for int gives no value, so such an
// entry matches no product.
std::optional<int> ChangeEntry::record() const {
    bool ok = false;
    const int value = QString::fromStdString(recordId).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Ids restart at 1, so the acknowledgements and sent marks must go too; otherwise a new entry 1
// would already count as seen.
void ChangeLog::clear() {
    m_entries.clear();
    m_acknowledged.clear();
    m_sentUpTo.clear();
    m_nextId = 1;
}

int ChangeLog::append(int company, const std::string& recordId, const std::string& modul,
                      const std::string& tip, const std::string& tur) {
    const std::string now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    m_entries.push_back(ChangeEntry{m_nextId, company, recordId, now, modul, tip, tur});
    return m_nextId++;
}

// Removes the deletions for every company and user. m_nextId stays as it is, so a dropped id is
// not given to a later entry that some user would then seem to have acknowledged.
void ChangeLog::dropProductDeletions(int productId) {
    std::erase_if(m_entries, [productId](const ChangeEntry& e) {
        return e.isProductChange() && e.isDeletion() && e.record() == productId;
    });
}

bool ChangeLog::acknowledged(const std::string& user, int entryId) const {
    const auto it = m_acknowledged.find(user);
    return it != m_acknowledged.end() && it->second.count(entryId) != 0;
}

std::vector<ChangeEntry> ChangeLog::pending(const std::string& user, const std::set<int>& companies) const {
    std::vector<ChangeEntry> out;
    for (const ChangeEntry& e : m_entries) {
        if (companies.count(e.company) != 0 && !acknowledged(user, e.id)) {
            out.push_back(e);
        }
    }
    return out;
}

// A product deleted twice, as entries 3 and 8, is listed once, at the place of the first entry
// still unacknowledged.
std::vector<int> ChangeLog::pendingDeletedProducts(const std::string& user, int company) const {
    std::vector<int> out;
    for (const ChangeEntry& e : m_entries) {
        const auto record = e.record();
        if (e.company == company && e.isProductChange() && e.isDeletion() && record &&
            !acknowledged(user, e.id) && !contains(out, *record)) {
            out.push_back(*record);
        }
    }
    return out;
}

void ChangeLog::noteSent(const std::string& user, int entryId) {
    int& newest = m_sentUpTo[user];
    // An older entry reported late must not lower the mark. A new user starts at 0, below the
    // first id.
    newest = std::max(newest, entryId);
}

int ChangeLog::acknowledgeProducts(const std::string& user, int company, const std::vector<int>& deletedIds,
                                   const std::vector<int>& otherIds) {
    const auto sent = m_sentUpTo.find(user);
    const int sentUpTo = sent == m_sentUpTo.end() ? 0 : sent->second;
    int count = 0;
    for (const ChangeEntry& e : m_entries) {
        const auto record = e.record();
        // With a sent mark of 5 and updates of product 7 logged as entries 3 and 6, confirming 7
        // clears entry 3 and leaves 6 pending.
        if (e.company != company || !e.isProductChange() || !record || e.id > sentUpTo ||
            acknowledged(user, e.id)) {
            continue;
        }
        // The entry's own kind picks the list, so confirming an update of a product does not clear
        // its deletion.
        if (contains(e.isDeletion() ? deletedIds : otherIds, *record)) {
            m_acknowledged[user].insert(e.id);
            ++count;
        }
    }
    return count;
}

int ChangeLog::acknowledgeParameterChanges(const std::string& user, int company,
                                           const std::vector<int>& changeIds) {
    int count = 0;
    for (const ChangeEntry& e : m_entries) {
        // The insert comes last so that it runs for matching entries alone; its result is false
        // for an id already acknowledged, which keeps repeats out of the count. No sent mark is
        // needed, because these ids name entries directly.
        if (e.company == company && e.isParameterChange() && contains(changeIds, e.id) &&
            m_acknowledged[user].insert(e.id).second) {
            ++count;
        }
    }
    return count;
}

void ChangeLog::acknowledgeAll(const std::string& user) {
    for (const ChangeEntry& e : m_entries) {
        m_acknowledged[user].insert(e.id);
    }
}

nlohmann::ordered_json ChangeLog::toJson(const ChangeEntry& entry) {
    return {{"id", std::to_string(entry.id)},
            {"firmaid", std::to_string(entry.company)},
            {"record_id", entry.recordId},
            {"record_change_datetime", entry.changedAt},
            {"db_timezone", "+03:00"},
            {"modul", entry.modul},
            {"tip", entry.tip},
            {"tur", entry.tur}};
}

} // namespace tavrin
