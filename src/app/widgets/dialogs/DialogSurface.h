#pragma once

class QWidget;

namespace tavrin {

// Paints a dialog panel's surface in the theme's dialog shape (rounded white card with its border).
void paintDialogSurface(QWidget& panel);

} // namespace tavrin
