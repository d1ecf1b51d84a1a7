/*
 * Keeps the users and companies read from the catalogue in memory and answers who someone is and
 * which companies they may work for. load() replaces both lists; the lookups are linear searches
 * that return pointers into those lists, or null when nothing matches, so a pointer must not be
 * kept across a load(). A session maps a random token to a user id instead of a pointer, and the
 * user is looked up afresh on each use, which lets sessions outlive a load().
 */
#include "AccountStore.h"

#include <QRandomGenerator>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

std::string textOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Company readCompany(const Json& entry) {
    // contains() has to come before operator[], which must not be given a missing key on a const
    // object.
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) {
        throw std::runtime_error("every company needs an integer \"id\"");
    }
    Company company{entry["id"].get<int>(), textOf(entry, "name"), {}};
    for (const Json& branch : entry.value("sube", Json::array())) {
        if (!branch.is_object() || !branch.contains("id") || !branch["id"].is_number_integer()) {
            throw std::runtime_error("every branch needs an integer \"id\"");
        }
        company.branches.push_back({branch["id"].get<int>(), textOf(branch, "sube"), textOf(branch, "name")});
    }
    return company;
}

UserAccount readUser(const Json& entry) {
    if (!entry.is_object()) {
        throw std::runtime_error("every user must be an object");
    }
    auto password = PasswordHash::fromJson(entry.value("password", Json()));
    UserAccount user{textOf(entry, "id"),
                     textOf(entry, "username"),
                     textOf(entry, "fullname"),
                     {},
                     password.value_or(PasswordHash())};
    // password is empty when fromJson() gave no value; value_or() above only fills the field until
    // this check throws.
    if (user.id.empty() || user.username.empty() || !password) {
        throw std::runtime_error("every user needs a text \"id\", a \"username\" and a \"password\" record");
    }
    for (const Json& id : entry.value("firmalar", Json::array())) {
        user.companies.push_back(id.get<int>());
    }
    return user;
}

} // namespace

// Everything is parsed into local lists first, so an entry that throws leaves the old companies
// and users in place.
void AccountStore::load(const nlohmann::ordered_json& users, const nlohmann::ordered_json& companies) {
    std::vector<Company> readCompanies;
    for (const Json& entry : companies) {
        readCompanies.push_back(readCompany(entry));
    }
    std::vector<UserAccount> readUsers;
    for (const Json& entry : users) {
        readUsers.push_back(readUser(entry));
    }
    m_companies = std::move(readCompanies);
    m_users = std::move(readUsers);
    m_decoy = PasswordHash::make(QStringLiteral("decoy"), QByteArray(16, '\x5a'));
}

const UserAccount* AccountStore::authenticate(const QString& username, const QString& password) const {
    const auto it = std::find_if(m_users.begin(), m_users.end(),
                                 [&](const UserAccount& u) { return u.username == username.toStdString(); });
    if (it == m_users.end()) {
        m_decoy.verify(password);
        return nullptr;
    }
    return it->password.verify(password) ? &*it : nullptr;
}

const UserAccount* AccountStore::user(const std::string& id) const {
    const auto it =
        std::find_if(m_users.begin(), m_users.end(), [&](const UserAccount& u) { return u.id == id; });
    return it == m_users.end() ? nullptr : &*it;
}

const Company* AccountStore::company(int id) const {
    const auto it =
        std::find_if(m_companies.begin(), m_companies.end(), [id](const Company& c) { return c.id == id; });
    return it == m_companies.end() ? nullptr : &*it;
}

// Being on the user's list is not enough: an id whose company is not in the catalogue is refused
// as well.
bool AccountStore::mayUse(const UserAccount& user, int companyId) const {
    return std::find(user.companies.begin(), user.companies.end(), companyId) != user.companies.end() &&
           company(companyId) != nullptr;
}

nlohmann::ordered_json AccountStore::companiesJson(const UserAccount& user) const {
    Json list = Json::array();
    for (int id : user.companies) {
        const Company* found = company(id);
        // A user may name ids the catalogue lacks; they are left out instead of failing the list.
        // With ids 1 and 7 and only company 1 loaded, the reply lists just company 1.
        if (found == nullptr) {
            continue;
        }
        Json branches = Json::array();
        for (const Branch& branch : found->branches) {
            branches.push_back({{"id", branch.id}, {"sube", branch.sube}, {"name", branch.name}});
        }
        list.push_back({{"id", found->id}, {"name", found->name}, {"sube", std::move(branches)}});
    }
    return list;
}

QString AccountStore::openSession(const UserAccount& user) {
    QByteArray raw(32, Qt::Uninitialized);
    // Fills the 32 bytes as eight 32-bit words from the system generator; in hex the token becomes
    // 64 characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), raw.size() / 4);
    const QString token = QString::fromLatin1(raw.toHex());
    m_sessions[token] = Session{user.id, std::nullopt};
    return token;
}

const UserAccount* AccountStore::sessionUser(const QString& token) const {
    const auto it = m_sessions.find(token);
    // A known token still gives null when its user is gone after a reload.
    return it == m_sessions.end() ? nullptr : user(it->userId);
}

void AccountStore::setSessionCompany(const QString& token, int companyId) {
    const auto it = m_sessions.find(token);
    // An unknown token is ignored; operator[] would create a session without a user here.
    if (it != m_sessions.end()) {
        it->company = companyId;
    }
}

std::optional<int> AccountStore::sessionCompany(const QString& token) const {
    const auto it = m_sessions.find(token);
    // Empty both for an unknown token and for a session that has not named a company yet.
    return it == m_sessions.end() ? std::nullopt : it->company;
}

} // namespace tavrin
