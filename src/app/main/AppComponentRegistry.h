#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace tavrin {

// The UI program's own platform-side components, registered when the engine starts. Each registration runs on
// its own: one that fails is reported and the rest still run.
class AppComponentRegistry {
public:
    struct Registration {
        QString name;
        std::function<void()> registerComponent; // throws on failure
    };

    // Device information, standard folder locations, preferences storage, in this order.
    static std::vector<Registration> defaultRegistrations();

    // Returns the names of the registrations that failed.
    static QStringList registerAll(const std::vector<Registration>& registrations);
};

} // namespace tavrin
