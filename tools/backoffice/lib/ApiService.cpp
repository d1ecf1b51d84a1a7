/*
 * Answers the calls terminals make: sign-in, the change list, product and parameter pages, and
 * acknowledgements. handle() parses and logs the body, dispatch() checks the token and picks the
 * method, and a thrown Refusal comes back to handle() as the reply. A sync starts with
 * listSynchronization(), which notes per token the updated products in m_changedProducts;
 * listProduct() then serves only those until the entry is dropped, and the whole catalogue when
 * there is none. The markAsDelete calls acknowledge logged changes for the user.
 */
#include "ApiService.h"

#include "BackofficeState.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

// A call refused with a given answer; thrown by the readers below and turned into the reply by handle().
struct Refusal {
    HttpReply reply;
};

[[noreturn]] void refuse(int status, const QString& message) {
    throw Refusal{HttpReply::message(status, message)};
}

const QString badField = QStringLiteral("Geçersiz istek alanı: %1");

// Reads an optional whole number. Missing or null gives the fallback, which is not held to the
// minimum; a wrong type or range is refused with 400. 1.0 and "1" are refused as non-integers, and
// 3000000000 because it exceeds INT32_MAX, which is why the check compares as long long before
// get<int>() could cut the value down.
int intField(const Json& body, const char* key, int fallback, int minimum) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return fallback;
    }
    if (!it->is_number_integer() || it->get<long long>() < minimum || it->get<long long>() > INT32_MAX) {
        refuse(400, badField.arg(QLatin1String(key)));
    }
    return it->get<int>();
}

// Missing and null both mean an empty list, while one entry that is not an integer refuses the
// whole call.
std::vector<int> idList(const Json& body, const char* key) {
    std::vector<int> ids;
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return ids;
    }
    if (!it->is_array()) {
        refuse(400, badField.arg(QLatin1String(key)));
    }
    for (const Json& id : *it) {
        if (!id.is_number_integer()) {
            refuse(400, badField.arg(QLatin1String(key)));
        }
        ids.push_back(id.get<int>());
    }
    return ids;
}

// Unlike intField(), a wrong type is not refused here but read as empty text; the callers that
// need a type refuse the empty value themselves.
std::string textField(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Replies whose "records" is a list; page texts are spliced in as they are stored.
HttpReply recordsReply(const std::string& recordsArray) {
    return HttpReply::rawJson(
        200,
        QByteArray::fromStdString(R"({"status":"success","message":"","records":)" + recordsArray + "}"));
}

template <typename T> Json pageOf(const std::vector<T>& all, int page, int size, Json (*toJson)(const T&)) {
    Json records = Json::array();
    // Pages count from 0: page 1 of size 200 covers indexes 200 to 399. The factors are widened
    // first because page 300000 with size 10000 would already overflow an int. A page past the end
    // gives an empty array, not an error.
    const auto first = static_cast<std::size_t>(page) * static_cast<std::size_t>(size);
    for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(size); ++i) {
        records.push_back(toJson(all[i]));
    }
    return records;
}

Json deletedProductJson(const std::pair<int, int>& idAndCompany) {
    return {{"id", idAndCompany.first}, {"firmaid", idAndCompany.second}};
}

Json parameterJson(const Parameter& p) {
    return {{"id", p.id},           {"kod", p.kod},
            {"deger", p.deger},     {"aciklama", p.aciklama},
            {"firmaid", p.company}, {"subeid", p.branch ? Json(*p.branch) : Json()}};
}

Json acknowledgedReply(int count) {
    return {{"status", "success"}, {"message", "Kayıtlar işlendi."}, {"acknowledged", count}};
}

// Takes a copy, so dispatch() still sees the real token. A null value stays null, and a body that
// is not an object passes through unchanged.
Json redacted(Json body) {
    for (const char* key : {"token", "password"}) {
        if (body.contains(key) && !body[key].is_null()) {
            body[key] = "***";
        }
    }
    return body;
}

} // namespace

ApiService::ApiService(BackofficeState& state)
    : m_state(state) {}

bool ApiService::knows(const QString& call) {
    // Keep this in step with dispatch(), whose last line treats any other name as
    // markAsDeleteParameter.
    static const std::set<QString> calls{QStringLiteral("op-Users/login"),
                                         QStringLiteral("op-Users/prelogin"),
                                         QStringLiteral("op-Users/resetUser"),
                                         QStringLiteral("op-Sync/listSynchronization"),
                                         QStringLiteral("op-Product/listProduct"),
                                         QStringLiteral("op-Product/markAsDeleteProduct"),
                                         QStringLiteral("op-Parameter/listParameter"),
                                         QStringLiteral("op-Parameter/markAsDeleteParameter")};
    return calls.count(call) != 0;
}

HttpReply ApiService::handle(const QString& call, const QByteArray& body, const QString& bearer) {
    const Json parsed = Json::parse(body.toStdString(), nullptr, false);
    if (!parsed.is_object()) {
        logRequest(call, Json());
        return HttpReply::message(400, QStringLiteral("İstek gövdesi bir JSON nesnesi olmalı."));
    }
    // Logged before dispatch, so refused calls show up in the admin's request list too.
    logRequest(call, parsed);
    try {
        return dispatch(call, parsed, bearer);
    } catch (const Refusal& refusal) {
        return refusal.reply;
    } catch (const nlohmann::json::exception& e) {
        return HttpReply::message(400, QStringLiteral("Geçersiz istek: %1").arg(QString::fromUtf8(e.what())));
    }
}

void ApiService::logRequest(const QString& call, const nlohmann::ordered_json& body) {
    m_state.requestLog.push_back(Json{{"path", call.toStdString()}, {"body", redacted(body)}}.dump());
}

HttpReply ApiService::dispatch(const QString& call, const nlohmann::ordered_json& body,
                               const QString& bearer) {
    if (call == QLatin1String("op-Users/login")) {
        return login(body);
    }
    if (call == QLatin1String("op-Users/prelogin")) {
        return preLogin(body);
    }
    const auto bodyToken = body.find("token");
    // The bearer argument and the body's token field must both be present and equal. Otherwise the
    // session is not even looked up, and the call ends in the same 401 as an unknown token.
    const bool tokensAgree = !bearer.isEmpty() && bodyToken != body.end() && bodyToken->is_string() &&
                             QString::fromStdString(bodyToken->get<std::string>()) == bearer;
    const Session session{bearer, tokensAgree ? m_state.accounts.sessionUser(bearer) : nullptr};
    if (session.user == nullptr) {
        refuse(401, QStringLiteral("Oturum geçersiz veya süresi dolmuş. Lütfen tekrar giriş yapın."));
    }
    if (call == QLatin1String("op-Users/resetUser")) {
        return resetUser(session);
    }
    if (call == QLatin1String("op-Sync/listSynchronization")) {
        return listSynchronization(body, session);
    }
    if (call == QLatin1String("op-Product/listProduct")) {
        return listProduct(body, session);
    }
    if (call == QLatin1String("op-Product/markAsDeleteProduct")) {
        return markAsDeleteProduct(body, session);
    }
    if (call == QLatin1String("op-Parameter/listParameter")) {
        return listParameter(body, session);
    }
    return markAsDeleteParameter(body, session);
}

// Shared by login() and preLogin(). Never returns null: missing or non-text fields throw a 400,
// and a name and password that do not match throw a 401 with a null token.
const UserAccount* ApiService::signIn(const nlohmann::ordered_json& body) const {
    const auto username = body.find("username");
    const auto password = body.find("password");
    if (username == body.end() || password == body.end() || !username->is_string() ||
        !password->is_string()) {
        refuse(400, QStringLiteral("Kullanıcı adı ve şifre gerekli."));
    }
    const UserAccount* user =
        m_state.accounts.authenticate(QString::fromStdString(username->get<std::string>()),
                                      QString::fromStdString(password->get<std::string>()));
    if (user == nullptr) {
        throw Refusal{
            HttpReply::json(401, {{"token", nullptr}, {"message", "Kullanıcı adı veya şifre hatalı."}})};
    }
    return user;
}

// Returns the request's company after checking it, and remembers it for the session, which narrows
// later listSynchronization() calls to that company. A missing firmaid falls back to 0 and is
// refused like an explicit 0. The company is stored last, so a refused one is not remembered.
int ApiService::companyOf(const nlohmann::ordered_json& body, const Session& session) {
    const int company = intField(body, "firmaid", 0, 0);
    if (company == 0) {
        refuse(400, QStringLiteral("Firma bilgisi (firmaid) gerekli."));
    }
    if (!m_state.accounts.mayUse(*session.user, company)) {
        refuse(403, QStringLiteral("Bu firmaya erişim yetkiniz yok."));
    }
    m_state.accounts.setSessionCompany(session.token, company);
    return company;
}

HttpReply ApiService::login(const nlohmann::ordered_json& body) {
    const UserAccount* user = signIn(body);
    const QString token = m_state.accounts.openSession(*user);
    return HttpReply::json(200, {{"token", token.toStdString()},
                                 {"id", user->id},
                                 {"fullname", user->fullname},
                                 {"varsayilan_dil", "tr"},
                                 {"message", "Giriş başarılı."}});
}

// Checks the password like login() but opens no session; it only lists the companies to choose
// from.
HttpReply ApiService::preLogin(const nlohmann::ordered_json& body) {
    const UserAccount* user = signIn(body);
    return HttpReply::json(200, {{"user_id", user->id},
                                 {"firmalar", m_state.accounts.companiesJson(*user)},
                                 {"message", "Firma listesi alındı."}});
}

HttpReply ApiService::resetUser(const Session& session) {
    m_state.changes.acknowledgeAll(session.user->id);
    m_state.accounts.closeSession(session.token);
    m_changedProducts.erase(session.token.toStdString());
    return HttpReply::json(200, {{"status", "success"}, {"message", "Kullanıcı sıfırlandı."}});
}

HttpReply ApiService::listSynchronization(const nlohmann::ordered_json& body, const Session& session) {
    const int page = intField(body, "page", 0, 0);
    const int limit = intField(body, "limit", 10000, 1);
    std::set<int> companies;
    if (const auto known = m_state.accounts.sessionCompany(session.token)) {
        companies.insert(*known);
    } else {
        companies.insert(session.user->companies.begin(), session.user->companies.end());
    }
    const std::vector<ChangeEntry> pending = m_state.changes.pending(session.user->id, companies);
    const Json records = pageOf(pending, page, limit, &ChangeLog::toJson);
    for (const Json& record : records) {
        // Only the entries on this page are noted as sent. toJson() writes the id as text, hence
        // the conversion.
        m_state.changes.noteSent(session.user->id, std::stoi(record["id"].get<std::string>()));
    }
    std::vector<int>& changed = m_changedProducts[session.token.toStdString()];
    // Page 0 starts a new list and forgets the products of the last sync; further pages add to it.
    if (page == 0) {
        changed.clear();
    }
    const auto first = static_cast<std::size_t>(page) * static_cast<std::size_t>(limit);
    for (std::size_t i = first; i < pending.size() && i < first + static_cast<std::size_t>(limit); ++i) {
        const ChangeEntry& entry = pending[i];
        const auto product = entry.record();
        // Gathers each updated product once, in log order; deletions are left to listProduct()
        // with type "delete". Two updates of product 7 and a deletion of 9 leave [7].
        if (entry.isProductChange() && !entry.isDeletion() && product &&
            std::find(changed.begin(), changed.end(), *product) == changed.end()) {
            changed.push_back(*product);
        }
    }
    // operator[] above created the entry, so an empty one has to be removed: listProduct() takes a
    // present entry as a restriction and would answer from an empty list instead of the catalogue.
    // The reference changed must not be used after this.
    if (changed.empty()) {
        m_changedProducts.erase(session.token.toStdString());
    }
    return HttpReply::json(
        200, {{"status", "success"}, {"message", ""}, {"error", nullptr}, {"records", records}});
}

HttpReply ApiService::listProduct(const nlohmann::ordered_json& body, const Session& session) {
    const int company = companyOf(body, session);
    const int page = intField(body, "page", 0, 0);
    // Despite its name, offset is the number of records per page, not a start position.
    const int size = intField(body, "offset", 200, 1);
    const std::string type = textField(body, "type");
    if (type == "update") {
        const auto changed = m_changedProducts.find(session.token.toStdString());
        if (changed == m_changedProducts.end() || m_state.updatesSendWholeCatalogue) {
            return recordsReply(m_state.products.pageJson(company, page, size));
        }
        std::vector<int> ids;
        for (int id : changed->second) {
            if (m_state.products.companyOf(id) == company) {
                ids.push_back(id);
            }
        }
        // The entry goes with the first page that is not full. With 250 ids and size 200, page 0
        // keeps it (200 > 250 is false) and page 1 drops it (400 > 250). With exactly 200 ids,
        // page 0 keeps it and page 1, past the end, drops it, so a terminal asking on after a full
        // page does not run into the whole catalogue.
        if ((static_cast<std::size_t>(page) + 1) * static_cast<std::size_t>(size) > ids.size()) {
            m_changedProducts.erase(changed); // its last page: later requests page through the catalogue
        }
        return recordsReply(m_state.products.pageJson(ids, page, size));
    }
    if (type != "delete") {
        refuse(400, badField.arg(QStringLiteral("type")));
    }
    std::vector<std::pair<int, int>> deleted;
    for (int id : m_state.changes.pendingDeletedProducts(session.user->id, company)) {
        // A product that is back in the catalogue must not be reported as deleted, even if its
        // deletion is still pending.
        if (!m_state.products.contains(id)) {
            deleted.emplace_back(id, company);
        }
    }
    return recordsReply(pageOf(deleted, page, size, &deletedProductJson).dump());
}

HttpReply ApiService::markAsDeleteProduct(const nlohmann::ordered_json& body, const Session& session) {
    const int company = companyOf(body, session);
    const int count = m_state.changes.acknowledgeProducts(
        session.user->id, company, idList(body, "deleted_ids"), idList(body, "other_ids"));
    return HttpReply::json(200, acknowledgedReply(count));
}

HttpReply ApiService::listParameter(const nlohmann::ordered_json& body, const Session& session) {
    // Ends the restriction to changed products: the next listProduct() update pages the whole
    // catalogue, until a new listSynchronization() names products.
    m_changedProducts.erase(session.token.toStdString());
    const int company = companyOf(body, session);
    const int page = intField(body, "page", 0, 0);
    const int size = intField(body, "offset", 500, 1);
    const auto branchField = body.find("subeid");
    std::optional<int> branch;
    // A missing or null subeid leaves branch empty, which is kept apart from an explicit 0.
    if (branchField != body.end() && !branchField->is_null()) {
        branch = intField(body, "subeid", 0, 0);
    }
    const std::string type = textField(body, "type");
    if (type != "update" && type != "delete") {
        refuse(400, badField.arg(QStringLiteral("type")));
    }
    // A "delete" request is valid but always gets an empty list.
    const std::vector<Parameter> all =
        type == "update" ? m_state.parameters.effective(company, branch) : std::vector<Parameter>();
    return recordsReply(pageOf(all, page, size, &parameterJson).dump());
}

HttpReply ApiService::markAsDeleteParameter(const nlohmann::ordered_json& body, const Session& session) {
    const int company = companyOf(body, session);
    std::vector<int> ids = idList(body, "deleted_ids");
    const std::vector<int> others = idList(body, "other_ids");
    // Both id lists are acknowledged alike here, so they are merged; the product call passes them
    // on separately.
    ids.insert(ids.end(), others.begin(), others.end());
    return HttpReply::json(
        200, acknowledgedReply(m_state.changes.acknowledgeParameterChanges(session.user->id, company, ids)));
}

} // namespace tavrin
