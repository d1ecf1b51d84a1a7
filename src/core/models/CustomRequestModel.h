#pragma once

#include "core/models/BaseModel.h"
#include "core/models/WireField.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>

namespace tavrin {

// Body of the product and parameter list calls. The date range, time zone and quick-sale flag are fixed.
class CustomRequestModel final : public BaseModel<CustomRequestModel> {
public:
    // type is "update" or "delete"; page counts from 0; offset is the page size; subeid is null when no
    // branch is selected.
    CustomRequestModel(std::optional<QString> token, std::optional<QString> userid, qint64 firmaid,
                       std::optional<qint64> subeid, std::optional<QString> type, qint64 page, qint64 offset);

    nlohmann::ordered_json toJson() const;

    const std::optional<QString>& token() const { return m_token; }
    const std::optional<QString>& userid() const { return m_userid; }
    qint64 firmaid() const { return m_firmaid; }
    const std::optional<qint64>& subeid() const { return m_subeid; }
    const std::optional<QString>& type() const { return m_type; }
    const QString& startDate() const { return m_startDate; }
    const QString& endDate() const { return m_endDate; }
    const QString& timeZone() const { return m_timeZone; }
    qint64 page() const { return m_page; }
    qint64 offset() const { return m_offset; }
    bool hizliSatis() const { return m_hizliSatis; }

private:
    std::optional<QString> m_token;
    std::optional<QString> m_userid;
    qint64 m_firmaid = 0;
    std::optional<qint64> m_subeid;
    std::optional<QString> m_type;
    QString m_startDate = QStringLiteral("1980-01-01 00:00:00");
    // Open-ended: a back office that honours the range must keep sending changes for as long as the
    // terminal runs.
    QString m_endDate = QStringLiteral("9999-12-31 23:59:59");
    QString m_timeZone = QStringLiteral("+3");
    qint64 m_page = 0;
    qint64 m_offset = 0;
    bool m_hizliSatis = false;

    using M = CustomRequestModel;

public:
    // Property list: JSON key and member, in field order.
    static constexpr std::tuple kFields{WireField{"token", &M::m_token},
                                        WireField{"userid", &M::m_userid},
                                        WireField{"firmaid", &M::m_firmaid},
                                        WireField{"subeid", &M::m_subeid},
                                        WireField{"type", &M::m_type},
                                        WireField{"start_date", &M::m_startDate},
                                        WireField{"end_date", &M::m_endDate},
                                        WireField{"time_zone", &M::m_timeZone},
                                        WireField{"page", &M::m_page},
                                        WireField{"offset", &M::m_offset},
                                        WireField{"hizli_satis", &M::m_hizliSatis}};
};

} // namespace tavrin
