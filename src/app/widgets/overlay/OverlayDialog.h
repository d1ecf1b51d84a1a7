#pragma once

#include "app/widgets/keys/RaisedSurface.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace tavrin {

// The panel of a dialog shown inside the kiosk window (never a separate window, never a nested event loop).
// A subclass lays out its content, says how big its panel is for the window it is in, and ends itself with
// `close()`. Results travel by the subclass's own signal or a DialogCompletion awaited by the caller.
class OverlayDialog : public QWidget {
    Q_OBJECT
public:
    // What a hardware barcode scan does while the dialog is open.
    enum class HardwareScan {
        // An operator's dialog: keys type into its fields and the scanner collects nothing.
        ignored,
        // A shopper's dialog: a scan closes it and the screen shows the scan's result.
        closesDialog,
        // A shopper's dialog with a field of its own: a burst at the scanner's pace closes it as a scan; any
        // other typing stays the field's.
        closesDialogAtScannerPace,
    };

    explicit OverlayDialog(QWidget* parent = nullptr);
    ~OverlayDialog() override;

    // Shows the dialog in the overlay of the window that `context` is in. The overlay owns it from here.
    void open(QWidget* context);
    // Removes the dialog from the window and deletes it later; closing twice is harmless.
    void close();
    bool isOpen() const { return m_open; }

    QColor barrierColor() const { return m_barrier; }
    void setBarrierColor(QColor color) { m_barrier = color; }

    // The panel's size in a window of the given size; the overlay keeps it inside the window's insets.
    virtual QSize panelSize(QSize window) const;
    // The least space kept between the panel and the window edges.
    virtual QMargins insets() const { return {40, 24, 40, 24}; }
    // Where the panel's top-left corner goes in a window of the given size; centred unless a subclass says.
    virtual std::optional<QPoint> panelPosition(QSize window, QSize panel) const;

    // The shadow the overlay paints around the panel (a dialog's elevation), if any.
    struct PanelShadow {
        qreal radius = 0;
        ShadowSpec spec;
    };
    std::optional<PanelShadow> panelShadow() const { return m_shadow; }
    void setPanelShadow(std::optional<PanelShadow> shadow) { m_shadow = shadow; }
    // Operator's dialogs unless a shopper's dialog says otherwise.
    virtual HardwareScan hardwareScan() const { return HardwareScan::ignored; }

signals:
    // The backdrop around the dialog was touched.
    void barrierTapped();
    // The dialog left the window: closed, or torn down with its window. Emitted once, also from the
    // destructor, so a slot must capture only what outlives the dialog (a DialogCompletion does).
    void closed();

protected:
    // Asks the overlay to lay the panel out again, for a dialog whose size changed.
    void panelSizeChanged();
    // The height a widget's layout wants at a width (the dialog itself, or the content of a scroll area).
    static int heightFor(const QWidget* content, int width);

private:
    void finish();

    QColor m_barrier;
    std::optional<PanelShadow> m_shadow;
    bool m_open = false;
    bool m_finished = false;
};

// True while the dialog a flow works over still exists and has not been closed (a flow's steps await the
// user, and the dialog may go meanwhile).
inline bool isStillOpen(const QPointer<OverlayDialog>& dialog) {
    return dialog && dialog->isOpen();
}

} // namespace tavrin
