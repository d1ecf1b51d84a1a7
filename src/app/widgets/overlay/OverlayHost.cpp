/*
 * Manages the stack of dialogs, touch guards and banners over one window. Each list holds guarded
 * pointers, oldest first, because a widget may be destroyed elsewhere, as an expired TouchGuard
 * does to itself. Adding or removing a banner and opening a dialog end in restack(), which keeps
 * dialogs lowest, guards above them and banners on top. A resize of the window, seen through an
 * event filter, lays out dialogs and banners again.
 */
#include "app/widgets/overlay/OverlayHost.h"

#include "app/widgets/overlay/ModalLayer.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "app/widgets/overlay/TouchGuard.h"

#include <QEvent>

namespace tavrin {

// Being a direct child of the window lets find() discover the host and ties its lifetime to the
// window.
OverlayHost::OverlayHost(QWidget* window)
    : QObject(window)
    , m_window(window) {
    setObjectName(QStringLiteral("overlayHost"));
    window->installEventFilter(this);
}

OverlayHost* OverlayHost::find(const QWidget* context) {
    if (context == nullptr) {
        return nullptr;
    }
    return context->window()->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly);
}

OverlayHost* OverlayHost::of(QWidget* context) {
    Q_ASSERT(context != nullptr);
    if (OverlayHost* host = find(context)) {
        return host;
    }
    return new OverlayHost(context->window());
}

// Drops the entries whose widget is gone. relayout() and restack() dereference their entries
// unchecked, so they must call this first.
void OverlayHost::prune() {
    m_dialogLayers.removeAll(nullptr);
    m_banners.removeAll(nullptr);
    m_guards.removeAll(nullptr);
}

void OverlayHost::openDialog(OverlayDialog* dialog) {
    auto* layer = new ModalLayer(dialog, m_window);
    layer->setObjectName(QStringLiteral("modalLayer"));
    m_dialogLayers.append(layer);
    // The layer needs its size before relayout(), which places the panel from the layer's own
    // width and height.
    layer->setGeometry(m_window->rect());
    layer->relayout();
    layer->show();
    restack();
}

void OverlayHost::closeDialog(OverlayDialog* dialog) {
    prune();
    for (const QPointer<QWidget>& layer : m_dialogLayers) {
        auto* modal = qobject_cast<ModalLayer*>(layer.data());
        if (modal != nullptr && modal->dialog() == dialog) {
            m_dialogLayers.removeOne(layer);
            modal->hide();
            // The dialog outlives its layer until the event loop runs, so code after close() may still read
            // it.
            dialog->setParent(nullptr);
            // Deletion is deferred because close() is still running on this dialog and emits
            // closed() after the return. The dialog was detached above, so it does not go down
            // with its layer.
            dialog->deleteLater();
            modal->deleteLater();
            // The removal has invalidated the loop's iterators and the layer reference, so the
            // loop must not go on.
            return;
        }
    }
}

QList<OverlayDialog*> OverlayHost::dialogs() const {
    QList<OverlayDialog*> result;
    for (const QPointer<QWidget>& layer : m_dialogLayers) {
        if (auto* modal = qobject_cast<ModalLayer*>(layer.data())) {
            result.append(modal->dialog());
        }
    }
    return result;
}

OverlayDialog::HardwareScan OverlayHost::hardwareScan() const {
    using Scan = OverlayDialog::HardwareScan;
    // The strictest answer wins. For example, closesDialog with closesDialogAtScannerPace gives
    // the latter, and one ignored among them gives ignored whatever the order.
    Scan result = Scan::closesDialog;
    for (const OverlayDialog* dialog : dialogs()) {
        const Scan scan = dialog->hardwareScan();
        if (scan == Scan::ignored) {
            return Scan::ignored;
        }
        if (scan == Scan::closesDialogAtScannerPace) {
            result = scan;
        }
    }
    return result;
}

void OverlayHost::closeDialogsForScan() {
    // dialogs() returns a separate list, so close() may take layers out of m_dialogLayers during
    // the loop.
    for (OverlayDialog* dialog : dialogs()) {
        if (dialog->hardwareScan() != OverlayDialog::HardwareScan::ignored) {
            dialog->close();
        }
    }
}

void OverlayHost::addBanner(QWidget* banner) {
    banner->setParent(m_window);
    m_banners.append(banner);
    // The banner gets its geometry before it is shown, so it does not appear first at a default
    // size.
    relayout();
    banner->show();
    restack();
}

bool OverlayHost::removeBanner(QWidget* banner) {
    prune();
    // An unknown or already removed banner ends here, so the close button and the lifetime timer
    // may both ask for the removal.
    if (banner == nullptr || !m_banners.removeOne(banner)) {
        return false;
    }
    // A tap meant for the banner that arrives just after it left lands on the guard, not on what was below.
    m_guards.append(new TouchGuard(banner->geometry(), TouchGuard::kHold, m_window));
    m_guards.back()->show();
    banner->hide();
    // The request can come from the banner's own close button, whose signal is still being
    // delivered, so the banner must not be deleted on the spot.
    banner->deleteLater();
    restack();
    return true;
}

QList<QWidget*> OverlayHost::banners() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& banner : m_banners) {
        if (banner != nullptr) {
            result.append(banner);
        }
    }
    return result;
}

void OverlayHost::relayout() {
    prune();
    for (const QPointer<QWidget>& layer : m_dialogLayers) {
        layer->setGeometry(m_window->rect());
        static_cast<ModalLayer*>(layer.data())->relayout();
    }
    // A window 1024 wide gives banners 1016 wide, starting at (4, 4).
    const int width = qMax(0, m_window->width() - 2 * kBannerMargin);
    for (const QPointer<QWidget>& banner : m_banners) {
        const int height =
            banner->hasHeightForWidth() ? banner->heightForWidth(width) : banner->sizeHint().height();
        banner->setGeometry(kBannerMargin, kBannerMargin, width, height);
    }
}

void OverlayHost::restack() {
    // Each raise() puts a widget above its siblings, so the last one raised ends on top: the
    // newest banner.
    prune();
    for (const QPointer<QWidget>& layer : m_dialogLayers) {
        layer->raise();
    }
    for (const QPointer<QWidget>& guard : m_guards) {
        guard->raise();
    }
    for (const QPointer<QWidget>& banner : m_banners) {
        banner->raise();
    }
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) {
        relayout();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
