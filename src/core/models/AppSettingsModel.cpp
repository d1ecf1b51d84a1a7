/*
 * Builds settings records and derives changed copies from them; the default record goes through
 * the same constructor as any other.
 */
#include "core/models/AppSettingsModel.h"

namespace tavrin {

QString AppSettingsModel::defaultApiMode() {
    return QStringLiteral("vexa");
}

AppSettingsModel::AppSettingsModel()
    : AppSettingsModel(defaultTimeoutSeconds, defaultSoundEnabled, defaultApiMode()) {}

AppSettingsModel::AppSettingsModel(int timeoutSeconds, bool soundEnabled, QString apiMode)
    : m_timeoutSeconds(timeoutSeconds)
    , m_soundEnabled(soundEnabled)
    , m_apiMode(std::move(apiMode)) {}

// The API mode has no parameter and always carries over. On a default record, copyWith(15) gives
// 15 seconds with sound still on.
AppSettingsModel AppSettingsModel::copyWith(std::optional<int> timeoutSeconds,
                                            std::optional<bool> soundEnabled) const {
    return AppSettingsModel(timeoutSeconds.value_or(m_timeoutSeconds), soundEnabled.value_or(m_soundEnabled),
                            m_apiMode);
}

} // namespace tavrin
