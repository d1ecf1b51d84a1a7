#pragma once

#include <QCoroTask>
#include <QPointer>

namespace tavrin {

class AuthCubit;
class OverlayDialog;

// The terminal reset started from the settings dialog: the question, the server reset behind a progress
// card, then the sign-in screen with a notice; when the server cannot be reached, the offer to wipe only this
// terminal. A reset that the server did but that could not finish here is reported as such, never as an
// unreachable server. The settings dialog is watched, not owned: after every wait the flow goes on only
// while it is still open.
class TerminalResetFlow {
public:
    static QCoro::Task<void> run(QPointer<OverlayDialog> settingsDialog, AuthCubit& auth);
};

} // namespace tavrin
