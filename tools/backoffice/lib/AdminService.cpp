/*
 * Runs the admin calls that change or inspect the shared BackofficeState. handle() parses the
 * body, picks the method for the action and turns a std::exception thrown there into a 400 reply,
 * so the methods simply throw on bad input. The product and parameter methods change their store
 * first, then append to the change log and return the new change ids. ApiService works on the same
 * state: it serves that change log to terminals and fills the request log read here.
 */
#include "AdminService.h"

#include "BackofficeState.h"
#include "CatalogFile.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

// Sent as the modul and tip of product changes; append() takes them in the order modul, tip, tur,
// as addChange() shows.
const std::string productModule = "Stok";
const std::string productKind = "Kart";

// Accepts {"<one>": {...}} or {"<many>": [...]}.
std::vector<Json> oneOrMany(const Json& body, const char* one, const char* many) {
    // The single form wins when both keys are present.
    if (body.contains(one)) {
        return {body[one]};
    }
    if (body.contains(many) && body[many].is_array()) {
        return body[many].get<std::vector<Json>>();
    }
    throw std::invalid_argument(std::string("expected \"") + one + "\" or a \"" + many + "\" list");
}

} // namespace

AdminService::AdminService(BackofficeState& state)
    : m_state(state) {}

bool AdminService::knows(const QString& action) {
    // Keep this in step with handle(), which does not reject an action it has no branch for but
    // answers it with the summary, as it does for "state".
    static const std::set<QString> actions{QStringLiteral("products/upsert"),
                                           QStringLiteral("products/delete"),
                                           QStringLiteral("parameters/upsert"),
                                           QStringLiteral("changes/add"),
                                           QStringLiteral("fault"),
                                           QStringLiteral("fault/clear"),
                                           QStringLiteral("reset"),
                                           QStringLiteral("requests"),
                                           QStringLiteral("state")};
    return actions.count(action) != 0;
}

HttpReply AdminService::handle(const QString& action, const QByteArray& body) {
    // An empty or blank body counts as {}, so calls without arguments need none. With exceptions
    // switched off, parse() returns a discarded value for broken JSON, which is not an object and
    // gets the 400 below.
    const Json parsed =
        body.trimmed().isEmpty() ? Json::object() : Json::parse(body.toStdString(), nullptr, false);
    if (!parsed.is_object()) {
        return HttpReply::message(400, QStringLiteral("The body must be a JSON object."));
    }
    try {
        if (action == QLatin1String("products/upsert")) {
            return HttpReply::json(200, upsertProducts(parsed));
        }
        if (action == QLatin1String("products/delete")) {
            return HttpReply::json(200, deleteProducts(parsed));
        }
        if (action == QLatin1String("parameters/upsert")) {
            return HttpReply::json(200, upsertParameters(parsed));
        }
        if (action == QLatin1String("changes/add")) {
            return HttpReply::json(200, addChange(parsed));
        }
        if (action == QLatin1String("fault")) {
            return HttpReply::json(200, addFaults(parsed));
        }
        if (action == QLatin1String("fault/clear")) {
            m_state.faults.clear();
            return HttpReply::json(200, summary());
        }
        if (action == QLatin1String("reset")) {
            return HttpReply::json(200, reset());
        }
        if (action == QLatin1String("requests")) {
            return HttpReply::json(200, requests(parsed));
        }
        return HttpReply::json(200, summary());
    } catch (const std::exception& e) {
        return HttpReply::message(400, QString::fromUtf8(e.what()));
    }
}

nlohmann::ordered_json AdminService::upsertProducts(const nlohmann::ordered_json& body) {
    const int company = body.value("firmaid", 1);
    Json ids = Json::array();
    Json changeIds = Json::array();
    for (const Json& product : oneOrMany(body, "product", "products")) {
        const int id = m_state.products.upsert(product, company);
        // The id is in the catalogue again, so its logged deletions are dropped before the update
        // is appended.
        m_state.changes.dropProductDeletions(id);
        // The company is read back from the store by id, so the entry carries the one the product
        // is kept under even if the body names no firmaid.
        changeIds.push_back(m_state.changes.append(m_state.products.companyOf(id), std::to_string(id),
                                                   productModule, productKind, "update"));
        ids.push_back(id);
    }
    return {{"ids", ids}, {"change_ids", changeIds}};
}

nlohmann::ordered_json AdminService::deleteProducts(const nlohmann::ordered_json& body) {
    Json deleted = Json::array();
    Json missing = Json::array();
    Json changeIds = Json::array();
    for (const Json& idValue : body.at("ids")) {
        const int id = idValue.get<int>();
        // remove() gives back the product's company, needed for the log entry once the product is
        // gone; 0 means there was no such product. With ids [5, 9] and only 5 stored, deleted is
        // [5], missing is [9] and one change is logged.
        const int company = m_state.products.remove(id);
        if (company == 0) {
            missing.push_back(id);
            continue;
        }
        changeIds.push_back(
            m_state.changes.append(company, std::to_string(id), productModule, productKind, "sil"));
        deleted.push_back(id);
    }
    return {{"deleted", deleted}, {"missing", missing}, {"change_ids", changeIds}};
}

nlohmann::ordered_json AdminService::upsertParameters(const nlohmann::ordered_json& body) {
    Json ids = Json::array();
    Json changeIds = Json::array();
    for (const Json& parameter : oneOrMany(body, "parameter", "parameters")) {
        const int id = m_state.parameters.upsert(parameter);
        changeIds.push_back(m_state.changes.append(parameter.at("firmaid").get<int>(), std::to_string(id),
                                                   "GenelTanimlamalar", "Parametreler", "update"));
        ids.push_back(id);
    }
    return {{"ids", ids}, {"change_ids", changeIds}};
}

nlohmann::ordered_json AdminService::addChange(const nlohmann::ordered_json& body) {
    // Appends a raw log entry and touches no store, so a test can announce a change the catalogue
    // does not contain. Missing fields become company 1 or empty text.
    const int id = m_state.changes.append(body.value("firmaid", 1), body.value("record_id", std::string()),
                                          body.value("modul", std::string()),
                                          body.value("tip", std::string()), body.value("tur", std::string()));
    return {{"change_id", id}};
}

nlohmann::ordered_json AdminService::addFaults(const nlohmann::ordered_json& body) {
    // Without a "faults" list the body itself is taken as one rule.
    const std::vector<Json> specs =
        body.contains("faults") ? body["faults"].get<std::vector<Json>>() : std::vector<Json>{body};
    for (const Json& spec : specs) {
        m_state.faults.add(FaultInjector::ruleFromJson(spec));
    }
    return summary();
}

nlohmann::ordered_json AdminService::reset() {
    // Loading comes first: if it throws, the faults and the request log are kept and handle()
    // answers 400.
    CatalogFile::load(m_state.catalogPath, m_state);
    m_state.faults.clear();
    m_state.requestLog.clear();
    return summary();
}

nlohmann::ordered_json AdminService::requests(const nlohmann::ordered_json& body) {
    Json list = Json::array();
    for (const std::string& line : m_state.requestLog) {
        // Each line is a JSON object dumped by ApiService::logRequest(), so it can be parsed back.
        list.push_back(Json::parse(line));
    }
    // Clearing follows the copy, so the reply still holds the lines it removes.
    if (body.value("clear", false)) {
        m_state.requestLog.clear();
    }
    return {{"requests", list}};
}

nlohmann::ordered_json AdminService::summary() const {
    return {{"products", m_state.products.count()},
            {"parameters", m_state.parameters.count()},
            {"changes", m_state.changes.size()},
            {"faults", m_state.faults.pending()},
            {"requests", static_cast<int>(m_state.requestLog.size())}};
}

} // namespace tavrin
