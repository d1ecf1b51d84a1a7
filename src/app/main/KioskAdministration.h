#pragma once

#include "app/features/settings/view/SettingsDialog.h"

namespace tavrin {

class ScannerCubit;
class ScannerView;

// The kiosk screen's ways into the terminal's administration: the gear opens the settings dialog on the
// kiosk's own state holder and, once it has closed, the header is drawn again (test mode may have changed
// there); the test-mode badge opens the database viewer.
void connectKioskAdministration(ScannerView& view, ScannerCubit& scanner, SettingsDialog::Services services);

} // namespace tavrin
