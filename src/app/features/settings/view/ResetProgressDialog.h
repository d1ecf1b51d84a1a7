#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

namespace tavrin {

// The card shown while the terminal reset runs: a red spinner and what is happening. It answers nothing
// and a touch beside it does nothing; only the reset flow closes it.
class ResetProgressDialog final : public OverlayDialog {
    Q_OBJECT
public:
    // Opens the card over the window of `context`; the overlay owns it.
    static ResetProgressDialog* open(QWidget* context);

private:
    ResetProgressDialog();
};

} // namespace tavrin
