#pragma once

#include <QString>
#include <optional>

namespace tavrin {

// The terminal settings as one immutable record. The test-mode flag is kept apart in the preferences
// store, so every record built here says false.
class AppSettingsModel {
public:
    static constexpr int defaultTimeoutSeconds = 8;
    static constexpr bool defaultSoundEnabled = true;
    static QString defaultApiMode();

    AppSettingsModel();
    AppSettingsModel(int timeoutSeconds, bool soundEnabled, QString apiMode);

    int timeoutSeconds() const { return m_timeoutSeconds; }
    bool soundEnabled() const { return m_soundEnabled; }
    bool isTestMode() const { return false; }
    const QString& apiMode() const { return m_apiMode; }

    AppSettingsModel copyWith(std::optional<int> timeoutSeconds = std::nullopt,
                              std::optional<bool> soundEnabled = std::nullopt) const;

    bool operator==(const AppSettingsModel&) const = default;

private:
    int m_timeoutSeconds;
    bool m_soundEnabled;
    QString m_apiMode;
};

} // namespace tavrin
