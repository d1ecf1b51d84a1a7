#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tavrin {

// The window's overlay layer. It keeps the open dialogs (each on a backdrop over the whole window, the last
// opened on top) and, above every dialog, the notice banners. Layers are children of the window itself, so a
// banner covers only its own bar: touches beside it reach the screen or dialog below.
class OverlayHost final : public QObject {
    Q_OBJECT
public:
    // The overlay of the window that `context` is in, created on first use.
    static OverlayHost* of(QWidget* context);
    // The overlay of that window if it exists yet.
    static OverlayHost* find(const QWidget* context);

    QWidget* window() const { return m_window; }

    // Puts a dialog on its own backdrop on top of the other dialogs (below the banners).
    void openDialog(OverlayDialog* dialog);
    // Removes the dialog's layer; a dialog that is no longer here is ignored.
    void closeDialog(OverlayDialog* dialog);
    QList<OverlayDialog*> dialogs() const;
    // What a hardware scan does now: the most restrictive of the open dialogs' answers; with none open a scan
    // is the screen's (`closesDialog` then closes nothing).
    OverlayDialog::HardwareScan hardwareScan() const;
    // Closes the dialogs that a scan closes (before the screen shows its result).
    void closeDialogsForScan();

    // Banners sit at the top of the window above every dialog; the newest covers the older ones.
    void addBanner(QWidget* banner);
    // Removes a banner if it is still here; returns whether it was. Its place takes touches a little longer
    // (`TouchGuard`).
    bool removeBanner(QWidget* banner);
    QList<QWidget*> banners() const;

    // Lays the layers out again (window resized, a dialog changed its size).
    void relayout();
    // Puts the layers back above the window's other children (after a screen was swapped in).
    void restack();

    static constexpr int kBannerMargin = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayHost(QWidget* window);
    void prune();

    QWidget* m_window;
    QList<QPointer<QWidget>> m_dialogLayers;
    QList<QPointer<QWidget>> m_banners;
    QList<QPointer<QWidget>> m_guards;
};

} // namespace tavrin
