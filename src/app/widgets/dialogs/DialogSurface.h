#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

class QWidget;

namespace tavrin {

// The theme's dialog elevation, painted by the overlay around a panel drawn with paintDialogSurface.
OverlayDialog::PanelShadow dialogSurfaceShadow();

// Paints a dialog panel's surface in the theme's dialog shape (rounded white card with its border).
void paintDialogSurface(QWidget& panel);

} // namespace tavrin
