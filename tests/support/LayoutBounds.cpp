/*
 * Inspects a live widget tree for two kinds of layout trouble. cutOffWidgets() walks it
 * recursively through collect(), comparing each visible child with its parent's rectangle and its
 * text's minimum size. textsNotShown() gathers the texts of the visible widgets in a flat list and
 * searches that for the wanted ones. Both rely on isVisible(), so the root has to be shown first.
 */
#include "LayoutBounds.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tavrin::test {

namespace {

// Needs a widget with a parent; collect() passes only children.
QString describe(const QWidget& w, const QString& what) {
    const QRect g = w.geometry();
    const QRect p = w.parentWidget()->rect();
    return QStringLiteral("%1 (%2) %3,%4 %5x%6 in %7x%8: %9")
        .arg(w.objectName(), QLatin1String(w.metaObject()->className()))
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(p.width())
        .arg(p.height())
        .arg(what);
}

// Scrolled content has the viewport as its parent and the scroll area as its grandparent.
// Comparing with viewport() leaves out the area's other children, such as the scroll bar
// containers.
bool scrolls(const QWidget& w) {
    const QWidget* viewport = w.parentWidget();
    const auto* area =
        viewport != nullptr ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return area != nullptr && area->viewport() == viewport;
}

bool holdsText(const QWidget& w) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        // A wrapping label can trade width for height, so its size hint is no fixed need.
        return !label->text().isEmpty() && !label->wordWrap();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&w);
    return button != nullptr && !button->text().isEmpty();
}

void collect(const QWidget& parent, QStringList& out) {
    for (QObject* child : parent.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // A child window has its geometry in screen coordinates, not its parent's, so the
        // comparison below would mean nothing. Skipping a widget skips its whole subtree.
        if (w == nullptr || w->isWindow() || !w->isVisible()) {
            continue;
        }
        // In a parent 100 wide, a child at x 60 may be 40 wide, but 41 is reported.
        if (!scrolls(*w) && !parent.rect().contains(w->geometry())) {
            out << describe(*w, QStringLiteral("outside its parent"));
        }
        const QSize needs = w->minimumSizeHint();
        if (holdsText(*w) && (w->width() < needs.width() || w->height() < needs.height())) {
            out << describe(*w, QStringLiteral("text needs %1x%2").arg(needs.width()).arg(needs.height()));
        }
        collect(*w, out);
    }
}

} // namespace

std::string textsNotShown(const QWidget& root, const QStringList& texts) {
    QStringList shown;
    // findChildren() returns descendants only, so the root is added by hand.
    QList<const QWidget*> all{&root};
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        all << w;
    }
    for (const QWidget* w : all) {
        if (!w->isVisible()) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Markup can split a phrase in rich text, so the accessible name is searched too; the
            // line break keeps the two apart.
            shown << (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
                          ? label->accessibleName() + QLatin1Char('\n') + label->text()
                          : label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            shown << button->text();
        } else if (const QVariant text = w->property("text"); text.isValid()) {
            // Other widgets count when they have a `text` property, as QLineEdit does.
            shown << text.toString();
        }
    }
    QStringList missing;
    for (const QString& text : texts) {
        const bool found =
            std::any_of(shown.begin(), shown.end(), [&](const QString& s) { return s.contains(text); });
        if (!found) {
            missing << text;
        }
    }
    return missing.join(QStringLiteral(", ")).toStdString();
}

// For a root that is not shown the result is empty, because its children are not visible either.
std::string cutOffWidgets(const QWidget& root) {
    QStringList out;
    collect(root, out);
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace tavrin::test
