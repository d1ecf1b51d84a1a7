#include "app/widgets/dialogs/DialogScrollArea.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

QScrollArea* fillWithScrollArea(QWidget* panel) {
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A touch on the panel (a key, the space between keys) must not take the focus from the field being typed
    // into: a scroll area would take it on any click inside it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll);
    return scroll;
}

} // namespace tavrin
