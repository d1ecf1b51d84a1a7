#pragma once

class QScrollArea;
class QWidget;

namespace tavrin {

// Fills a dialog panel with a frameless, transparent, vertically scrolling area, so a dialog taller than the
// window stays reachable on a small screen. The caller sets the content with setWidget().
QScrollArea* fillWithScrollArea(QWidget* panel);

} // namespace tavrin
