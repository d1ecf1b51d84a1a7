// The kiosk screen in a real window on the process-wide services (preferences, database, synchronization),
// for the real-window test: it stands in for the screen gate, which shows the same screen once signed in.
// A line "sync" on standard input starts a manual synchronization; "quit" ends the program.

#include "AwaitTask.h"
#include "app/features/scanner/view/ScannerView.h"
#include "app/main/TavrinApp.h"
#include "app/theme/FontLoader.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/features/scanner/ScannerCubit.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

QCoro::Task<void> syncAndReport(tavrin::ScannerCubit& cubit) {
    std::printf("[KioskWindowHelper] sync started\n");
    std::fflush(stdout);
    auto running = cubit.syncNow();
    co_await running;
    std::printf("[KioskWindowHelper] sync finished: %s\n",
                cubit.state().syncProgressText().value_or(QString()).toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tavrin::FontLoader::loadEmbeddedFonts();
    tavrin::test::awaitTask(tavrin::DatabaseManager::instance().initFfiIfNeeded());
    tavrin::test::awaitTask(tavrin::CacheManager::instance().init());

    tavrin::ScannerCubit cubit;
    auto* root = new tavrin::TavrinApp;
    root->setHome(new tavrin::ScannerView(cubit));
    root->setWindowTitle(QStringLiteral("Tavrin kiosk window test"));
    root->resize(1280, 800);
    root->show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string line;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line == "sync") {
                syncAndReport(cubit);
            } else if (line == "quit") {
                QCoreApplication::quit();
            }
            line.clear();
            return;
        }
        QCoreApplication::quit(); // the test went away
    });
    std::printf("[KioskWindowHelper] ready\n");
    std::fflush(stdout);
    const int code = app.exec();
    delete root;
    cubit.close();
    return code;
}
