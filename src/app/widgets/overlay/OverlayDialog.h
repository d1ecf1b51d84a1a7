#pragma once

#include <QColor>
#include <QWidget>

namespace tavrin {

// The panel of a dialog shown inside the kiosk window (never a separate window, never a nested event loop).
// A subclass lays out its content, says how big its panel is for the window it is in, and ends itself with
// `close()`. Results travel by the subclass's own signal or a DialogCompletion awaited by the caller.
class OverlayDialog : public QWidget {
    Q_OBJECT
public:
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
    bool m_open = false;
    bool m_finished = false;
};

} // namespace tavrin
