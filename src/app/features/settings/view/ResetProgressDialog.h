#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

class QPushButton;

namespace tavrin {

// The card shown while the terminal reset runs: a red spinner, what is happening and "İptal", which asks
// once to end the wait for the server (cancelRequested); a touch beside it does nothing, and only the reset
// flow closes it.
class ResetProgressDialog final : public OverlayDialog {
    Q_OBJECT
public:
    // Opens the card over the window of `context`; the overlay owns it.
    static ResetProgressDialog* open(QWidget* context);

    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    ResetProgressDialog();

    QPushButton* m_cancel = nullptr;
};

} // namespace tavrin
