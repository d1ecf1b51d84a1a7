#pragma once

class QLabel;
class QWidget;

namespace tavrin {

// The brand logo of the sign-in card and the setup view, at the height the sign-in screens use (the
// application icon when the logo cannot be loaded).
QLabel* authLogoLabel(QWidget* parent);

} // namespace tavrin
