/*
 * Runs a dialog's life from opening to its single closed() signal, and works out the panel's
 * default size. open() hands the dialog to the window's OverlayHost, which wraps it in a
 * ModalLayer; close() finds that host again through the layer. Both close() and the destructor end
 * in finish(), whose flag keeps the signal from going out twice.
 */
#include "app/widgets/overlay/OverlayDialog.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/overlay/ModalLayer.h"
#include "app/widgets/overlay/OverlayHost.h"

#include <QLayout>

namespace tavrin {

OverlayDialog::OverlayDialog(QWidget* parent)
    : QWidget(parent)
    , m_barrier(AppTheme::touch().barrier) {
    setAttribute(Qt::WA_TranslucentBackground);
}

OverlayDialog::~OverlayDialog() {
    // A window torn down with the dialog still open: whoever waits for the dialog must still hear of it.
    finish();
}

void OverlayDialog::open(QWidget* context) {
    m_open = true;
    OverlayHost::of(context)->openDialog(this);
}

void OverlayDialog::close() {
    if (!m_open) {
        return;
    }
    m_open = false;
    if (auto* layer = qobject_cast<ModalLayer*>(parentWidget())) {
        if (OverlayHost* host = OverlayHost::find(layer)) {
            host->closeDialog(this);
        }
    }
    // The host only schedules the deletion, so this object is still valid while the slots of
    // closed() run.
    finish();
}

void OverlayDialog::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_open = false;
    emit closed();
}

QSize OverlayDialog::panelSize(QSize) const {
    // The width is settled first because wrapped content needs it to tell its height.
    const int width = sizeHint().expandedTo(minimumSize()).width();
    return {width, qMax(minimumHeight(), heightFor(this, width))};
}

std::optional<QPoint> OverlayDialog::panelPosition(QSize, QSize) const {
    return std::nullopt;
}

int OverlayDialog::heightFor(const QWidget* content, int width) {
    const QLayout* layout = content->layout();
    if (layout == nullptr) {
        return content->sizeHint().height();
    }
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

void OverlayDialog::panelSizeChanged() {
    if (auto* layer = qobject_cast<ModalLayer*>(parentWidget())) {
        layer->relayout();
    }
}

} // namespace tavrin
