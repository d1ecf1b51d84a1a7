/*
 * Runs named start-up steps one after another and collects the names of those that throw. The
 * default steps ask Qt for the host name and two writable locations and keep none of the answers,
 * so a step counts only by whether it throws.
 */
#include "app/main/AppComponentRegistry.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <cstdio>
#include <stdexcept>

namespace tavrin {

namespace {

// Qt answers with an empty path when it cannot determine a location; this turns that into an
// exception which registerAll can report under the step's name.
void requireWritableLocation(QStandardPaths::StandardLocation location, const char* what) {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty()) {
        throw std::runtime_error(std::string(what) + " klasörü bulunamadı");
    }
}

} // namespace

std::vector<AppComponentRegistry::Registration> AppComponentRegistry::defaultRegistrations() {
    return {
        {QStringLiteral("device_information"),
         [] {
             (void)QSysInfo::machineHostName();
         }},
        {QStringLiteral("folder_locations"),
         [] {
             requireWritableLocation(QStandardPaths::DocumentsLocation, "Belgeler");
         }},
        {QStringLiteral("preferences_storage"),
         [] {
             requireWritableLocation(QStandardPaths::GenericDataLocation, "Uygulama verisi");
         }},
    };
}

// The try block sits inside the loop, so a throw ends just its own step. An empty function object
// also lands in the list, since calling it throws std::bad_function_call.
QStringList AppComponentRegistry::registerAll(const std::vector<Registration>& registrations) {
    QStringList failed;
    for (const auto& registration : registrations) {
        try {
            registration.registerComponent();
        } catch (const std::exception& e) {
            failed << registration.name;
            std::fprintf(stderr,
                         "[TavrinApp] '%s' bileşeni kaydedilemedi: %s. Bu bileşen projeden çıkarılana kadar "
                         "uygulama beklendiği gibi çalışmayabilir.\n",
                         qPrintable(registration.name), e.what());
        }
    }
    return failed;
}

} // namespace tavrin
