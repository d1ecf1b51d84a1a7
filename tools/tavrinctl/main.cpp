// tavrinctl: operator command line for installers and service staff (see Tavrinctl.h).

#include "Tavrinctl.h"
#include "core/cache/CacheManager.h"
#include "core/utils/ProcessHardening.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

// Diagnostics of the services are for developers; the operator sees them with TAVRINCTL_VERBOSE=1.
void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if ((type == QtDebugMsg || type == QtInfoMsg) && qEnvironmentVariableIsEmpty("TAVRINCTL_VERBOSE")) {
        return;
    }
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

QCoro::Task<void> runAndQuit(tavrin::Tavrinctl& ctl) {
    auto running = ctl.run();
    const int code = co_await running;
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char** argv) {
    tavrin::ProcessHardening::keepSecretsOutOfCoreDumps();
    qInstallMessageHandler(quietDebug);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrinctl"));

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    tavrin::Tavrinctl ctl(arguments);
    QTimer::singleShot(0, &app, [&ctl] { runAndQuit(ctl); });
    const int code = QCoreApplication::exec();
    // Preferences reach the disk before the process ends, whatever the command did.
    tavrin::CacheManager::instance().waitUntilFlushed();
    return code;
}
