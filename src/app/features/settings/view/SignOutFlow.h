#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace tavrin {

class AuthCubit;
class OverlayDialog;

// Signing the terminal out from the settings dialog: a question, then the access code on the numeric keypad
// (the code that unlocks test mode), so a shopper who reached the gear cannot sign the kiosk out or into
// another company. Only a yes and the exact code close the settings dialog and sign out; any other answer
// leaves everything as it was. The settings dialog is watched, not owned.
class SignOutFlow {
public:
    static QCoro::Task<void> run(QPointer<OverlayDialog> settingsDialog, AuthCubit& auth, QString accessCode);
};

} // namespace tavrin
