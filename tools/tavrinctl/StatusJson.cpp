/*
 * Builds the status object from the session in CacheManager, the deployment settings and the
 * figures the caller has put into Report. The helpers turn an empty optional into null, so the
 * same keys are present in every line.
 */
#include "StatusJson.h"

#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/utils/BuildVersion.h"

#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

using nlohmann::ordered_json;

ordered_json text(const std::optional<QString>& value) {
    return value ? ordered_json(value->toStdString()) : ordered_json(nullptr);
}

// Qt writes the offset only for times that carry one explicitly, so a local time is first
// converted to its own offset: 09:30 at three hours ahead of UTC ends in 09:30:00+03:00.
ordered_json time(const std::optional<QDateTime>& value) {
    return value ? ordered_json(
                       value->toOffsetFromUtc(value->offsetFromUtc()).toString(Qt::ISODate).toStdString())
                 : ordered_json(nullptr);
}

// Without an id the whole value is null, even if a name is stored; an id without a name gives
// {"id": 2, "name": null}.
ordered_json idAndName(std::optional<qint64> id, const std::optional<QString>& name) {
    if (!id) {
        return nullptr;
    }
    return ordered_json{{"id", *id}, {"name", text(name)}};
}

} // namespace

QString StatusJson::line(const CacheManager& cache, const Report& report) {
    ordered_json status;
    status["version"] = buildVersion();
    status["backoffice"] = DeploymentConfig::current().apiUrl.toStdString();
    status["signed_in"] = cache.isLoggedIn();
    status["company"] = idAndName(cache.getFirmaId(), cache.getFirmaName());
    status["branch"] = idAndName(cache.getSubeId(), cache.getSubeName());
    status["products"] = report.products;
    status["last_success"] = time(report.lastSuccess);
    status["last_failure"] = report.lastFailure
                                 ? ordered_json{{"time", time(report.lastFailure->time)},
                                                {"message", report.lastFailure->message.toStdString()}}
                                 : ordered_json(nullptr);
    // A stored refusal is reported only while signed out.
    status["session_refused"] = text(cache.isLoggedIn() ? std::nullopt : cache.getSessionRefusal());
    return QString::fromStdString(status.dump());
}

} // namespace tavrin
