#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

#include <QCoroTask>

namespace tavrin {

class IconButton;

// The dialog behind the camera buttons: this terminal scans with the hardware scanner or the on-screen keys,
// and the dialog says so. A touch on the backdrop or the close button ends it.
class CameraScannerDialog final : public OverlayDialog {
    Q_OBJECT
public:
    // Opens the dialog over the window of `context` and completes when it is closed.
    static QCoro::Task<void> show(QWidget* context);
    static CameraScannerDialog* open(QWidget* context);

    IconButton* closeButton() const { return m_close; }

    QSize panelSize(QSize window) const override;
    QMargins insets() const override { return {16, 16, 16, 16}; }
    HardwareScan hardwareScan() const override { return HardwareScan::closesDialog; }

    static constexpr int kMaxWidth = 480;
    static constexpr int kMaxHeight = 540;
    static constexpr qreal kRadius = 28;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CameraScannerDialog();

    IconButton* m_close = nullptr;
};

} // namespace tavrin
