/*
 * Links two signals of the kiosk screen to the dialogs they open. The view is both sender and
 * context, so the connections end with it; the scanner is held by reference and must outlive them.
 */
#include "app/main/KioskAdministration.h"

#include "app/features/database_viewer/view/DatabaseViewerView.h"
#include "app/features/scanner/view/ScannerView.h"

#include <QPointer>

namespace tavrin {

namespace {

// The view may be deleted while the dialog is open, so it is held by a QPointer and checked again
// after the wait.
QCoro::Task<void> openSettings(QPointer<ScannerView> view, ScannerCubit& scanner,
                               SettingsDialog::Services services) {
    auto dialog = SettingsDialog::show(view, scanner, std::move(services));
    co_await dialog;
    if (view) {
        view->refreshHeader();
    }
}

} // namespace

void connectKioskAdministration(ScannerView& view, ScannerCubit& scanner, SettingsDialog::Services services) {
    QObject::connect(&view, &ScannerView::settingsRequested, &view,
                     [view = QPointer<ScannerView>(&view), &scanner, services] {
                         openSettings(view, scanner, services); // ends by itself when the dialog closes
                     });
    DatabaseManager& database = services.database;
    QObject::connect(&view, &ScannerView::testModeBadgeTapped, &view,
                     [&view, &database] { DatabaseViewerView::show(&view, database); });
}

} // namespace tavrin
