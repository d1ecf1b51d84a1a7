// The kiosk executable: owns the window and the event loop, and starts the UI program from data/ beside it.
// Environment hooks for scripts and tests are described in WindowAutomation.h.

#include "core/utils/AllocatorTuning.h"
#include "core/utils/BuildVersion.h"
#include "host/EngineProject.h"
#include "host/HostWindow.h"
#include "host/WindowAutomation.h"
#include "host/platform/ComApartment.h"
#include "host/platform/CommandLine.h"
#include "host/platform/ConsoleAttach.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler g_defaultMessageHandler = nullptr;

// While the application object is created, a fatal message means no window can exist (no display, no platform
// plugin): report it and end with exit code 1 instead of aborting.
void exitOnFatalStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (g_defaultMessageHandler != nullptr) {
            g_defaultMessageHandler(type, context, message);
        }
        return;
    }
    std::fprintf(stderr, "%s\n[tavrin] Cannot create the window: the windowing system is not available\n",
                 message.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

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
    tavrin::allocator::tuneForLongRun(); // before any thread, Qt's included
    tavrin::host::attachConsole();
    const tavrin::host::ComApartment com;
    const QStringList entryArguments = collectEntryArguments(argc, argv);
    // Answered before any window or display is needed, so an installer can ask a headless machine.
    if (entryArguments.contains(QStringLiteral("--version"))) {
        std::printf("tavrin %s\n", tavrin::buildVersion());
        return 0;
    }

    g_defaultMessageHandler = qInstallMessageHandler(exitOnFatalStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_defaultMessageHandler);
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
