// The kiosk executable: owns the window and the event loop, and starts the UI program from data/ beside it.
// Environment hooks for scripts and tests are described in WindowAutomation.h.

#include "host/EngineProject.h"
#include "host/HostWindow.h"
#include "host/WindowAutomation.h"
#include "host/platform/ComApartment.h"
#include "host/platform/CommandLine.h"
#include "host/platform/ConsoleAttach.h"

#include <QApplication>

namespace {

// Read before QApplication, which removes the options it understands from argv.
QStringList collectEntryArguments(int argc, char** argv) {
    QStringList arguments;
    for (const std::string& argument : tavrin::host::entryArguments(argc, argv)) {
        arguments.append(QString::fromStdString(argument));
    }
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    tavrin::host::attachConsole();
    const tavrin::host::ComApartment com;
    const QStringList entryArguments = collectEntryArguments(argc, argv);

    QApplication app(argc, argv);
    const tavrin::EngineProject project(QCoreApplication::applicationDirPath() + QStringLiteral("/data"),
                                        entryArguments);
    tavrin::HostWindow window(project);
    tavrin::WindowAutomation::installFromEnvironment(window);
    if (!window.createWindow(QStringLiteral("tavrin"), QPoint(10, 10), QSize(1280, 720))) {
        return 1;
    }
    window.setQuitOnClose(true);
    return QApplication::exec();
}
