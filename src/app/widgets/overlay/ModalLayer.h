#pragma once

#include <QColor>
#include <QWidget>

namespace tavrin {

class OverlayDialog;

// One open dialog: a backdrop over the whole window with the dialog's panel centred on it.
// The backdrop swallows every touch; touching it reports to the dialog, which decides whether to close.
class ModalLayer final : public QWidget {
    Q_OBJECT
public:
    ModalLayer(OverlayDialog* dialog, QWidget* parent);

    OverlayDialog* dialog() const { return m_dialog; }
    void relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    OverlayDialog* m_dialog;
};

} // namespace tavrin
