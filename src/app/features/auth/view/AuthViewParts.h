#pragma once

#include "core/models/SubeModel.h"

#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace tavrin {

// Pieces shared by the sign-in card, the setup view and the company and branch dialog.

// The brand logo at the height the sign-in screens use (the application icon when the logo cannot be loaded).
QLabel* authLogoLabel(QWidget* parent);

// What a branch is called on screen: its "sube", else its "name", else nothing.
QString branchLabel(const std::optional<SubeModel>& branch);

} // namespace tavrin
