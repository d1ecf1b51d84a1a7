#pragma once

// What a person would see cut off: a shown widget that sticks out of its parent, or a label or button given
// less room than its text needs.

#include <QStringList>
#include <string>

class QWidget;

namespace tavrin::test {

// Every shown widget under `root` (itself excluded) that leaves its parent's rectangle or is narrower or
// lower than its text needs, one line each as "objectName (class) geometry in parent: why"; empty when
// nothing is. The content of a scroll area is not bounded by its viewport (it scrolls); a label that elides
// or wraps its text asks for little and passes.
std::string cutOffWidgets(const QWidget& root);

// Of `texts`, those that no shown label or button under `root` (itself included) shows, ", "-joined; empty
// when every one is shown. A text matches a label that holds it whole (an elided label: its whole text).
std::string textsNotShown(const QWidget& root, const QStringList& texts);

} // namespace tavrin::test
