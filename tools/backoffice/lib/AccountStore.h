#pragma once

#include "PasswordHash.h"

#include <QHash>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

struct Branch {
    int id = 0;
    std::string sube;
    std::string name;
};

struct Company {
    int id = 0;
    std::string name;
    std::vector<Branch> branches;
};

struct UserAccount {
    std::string id; // text on the wire
    std::string username;
    std::string fullname;
    std::vector<int> companies;
    PasswordHash password;
};

// Users, the companies and branches they may work for, and the open sessions (bearer tokens).
class AccountStore {
public:
    // Reads the catalogue's "users" and "firmalar"; throws std::runtime_error on a malformed entry.
    // Open sessions survive a reload as long as their user still exists.
    void load(const nlohmann::ordered_json& users, const nlohmann::ordered_json& companies);

    const std::vector<UserAccount>& users() const { return m_users; }
    const UserAccount* authenticate(const QString& username, const QString& password) const;
    const UserAccount* user(const std::string& id) const;
    const Company* company(int id) const;
    bool mayUse(const UserAccount& user, int companyId) const;
    // The "firmalar" list of the pre-login reply.
    nlohmann::ordered_json companiesJson(const UserAccount& user) const;

    QString openSession(const UserAccount& user);
    const UserAccount* sessionUser(const QString& token) const;
    void closeSession(const QString& token) { m_sessions.remove(token); }
    // The company a session last worked with, learnt from the calls that name one.
    void setSessionCompany(const QString& token, int companyId);
    std::optional<int> sessionCompany(const QString& token) const;

private:
    struct Session {
        std::string userId;
        std::optional<int> company;
    };

    std::vector<Company> m_companies;
    std::vector<UserAccount> m_users;
    QHash<QString, Session> m_sessions;
    PasswordHash m_decoy; // checked for unknown user names so they take as long as wrong passwords
};

} // namespace tavrin
