#include "app/widgets/snackbar/CustomTopSnackbar.h"

#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"
#include "core/state/Scheduler.h"

#include <QPointer>

namespace tavrin {

TopSnackbarBar* CustomTopSnackbar::show(QWidget* context, QColor color, QString message, char16_t icon) {
    OverlayHost* host = OverlayHost::of(context);
    auto* bar = new TopSnackbarBar(color, std::move(message), icon);
    host->addBanner(bar);
    // Removal is the same for the timer and the close button, and harmless when the bar is already gone.
    const QPointer<OverlayHost> hostRef(host);
    const QPointer<TopSnackbarBar> barRef(bar);
    auto remove = [hostRef, barRef] {
        if (hostRef != nullptr && barRef != nullptr) {
            hostRef->removeBanner(barRef);
        }
    };
    QObject::connect(bar, &TopSnackbarBar::closeRequested, bar, remove);
    Scheduler::instance().singleShot(kLifetime, remove);
    return bar;
}

} // namespace tavrin
