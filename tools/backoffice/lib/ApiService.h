#pragma once

#include "HttpReply.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrin {

struct BackofficeState;
struct UserAccount;

// The eight calls a terminal makes, below the API base path. Every call but the two sign-in calls needs the
// session token both as "Authorization: Bearer <token>" and as the body's "token".
class ApiService {
public:
    explicit ApiService(BackofficeState& state);

    static bool knows(const QString& call);
    // `call` is the path below the API base ("op-Users/login"); `bearer` the token of the Authorization
    // header.
    HttpReply handle(const QString& call, const QByteArray& body, const QString& bearer);

private:
    struct Session {
        QString token;
        const UserAccount* user = nullptr;
    };

    void logRequest(const QString& call, const nlohmann::ordered_json& body);
    HttpReply dispatch(const QString& call, const nlohmann::ordered_json& body, const QString& bearer);
    const UserAccount* signIn(const nlohmann::ordered_json& body) const;
    int companyOf(const nlohmann::ordered_json& body, const Session& session);

    HttpReply login(const nlohmann::ordered_json& body);
    HttpReply preLogin(const nlohmann::ordered_json& body);
    HttpReply resetUser(const Session& session);
    HttpReply listSynchronization(const nlohmann::ordered_json& body, const Session& session);
    HttpReply listProduct(const nlohmann::ordered_json& body, const Session& session);
    HttpReply markAsDeleteProduct(const nlohmann::ordered_json& body, const Session& session);
    HttpReply listParameter(const nlohmann::ordered_json& body, const Session& session);
    HttpReply markAsDeleteParameter(const nlohmann::ordered_json& body, const Session& session);

    BackofficeState& m_state;
    // Per session: the products named by the update entries of the change list it read last. Its next
    // product "update" pages are those products only, up to the last page; any parameter request (a first
    // download starts with one) ends that, so a first download always gets the whole catalogue.
    std::unordered_map<std::string, std::vector<int>> m_changedProducts; // by token
};

} // namespace tavrin
