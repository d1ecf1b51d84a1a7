/*
 * Styles a combo box as a flat field and replaces its built-in popup with a DropDownMenu. Opening
 * copies the entry texts into a new menu, and the menu's callback carries the chosen index back to
 * the field.
 */
#include "app/widgets/dialogs/DropDownField.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/dialogs/DropDownMenu.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrin {

DropDownField::DropDownField(QWidget* parent)
    : QComboBox(parent) {
    const ThemeData theme = AppTheme::lightTheme();
    setMinimumHeight(52);
    setFont(TextStyle{16, QFont::Medium, Qt::black}.font());
    // Every part is given, so no platform style shows through (a black box, a desktop frame).
    setStyleSheet(QStringLiteral("QComboBox { background: white; border: 1px solid %1; border-radius: 12px;"
                                 " padding: 8px 40px 8px 14px; color: %2; }"
                                 "QComboBox:focus { border: 2px solid %3; }"
                                 "QComboBox::drop-down { border: none; width: 0; }"
                                 "QComboBox::down-arrow { image: none; width: 0; height: 0; }")
                      .arg(AppTheme::cssColor(theme.neutralBorder),
                           AppTheme::cssColor(theme.colors.onSurface),
                           AppTheme::cssColor(theme.colors.primary)));
    // The arrow is an icon of the kiosk's own font, so it looks the same on every platform.
    auto* row = new QHBoxLayout(this);
    // The arrow and its 10 px margin share the 40 px right padding of the style sheet, which keeps
    // long text from running under it.
    row->setContentsMargins(0, 0, 10, 0);
    auto* arrow = new QLabel(MaterialIcon::text(icons::arrowDropDown), this);
    arrow->setFont(MaterialIcon::font(28));
    arrow->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                             .arg(AppTheme::cssColor(theme.text.bodyLarge.color)));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addStretch();
    row->addWidget(arrow);
}

void DropDownField::showPopup() {
    // While a menu is open, or when there is nothing to list, the call does nothing, so a second
    // menu is never stacked on the first.
    if (menu() != nullptr || count() == 0) {
        return;
    }
    QStringList entries;
    for (int i = 0; i < count(); ++i) {
        entries << itemText(i);
    }
    // The callback holds a guarded pointer because the field may be destroyed while the menu
    // exists. Choosing the current entry again still emits activated, although setCurrentIndex
    // then changes nothing.
    auto* menu =
        new DropDownMenu(this, entries, currentIndex(), [field = QPointer<DropDownField>(this)](int i) {
            if (field) {
                field->setCurrentIndex(i);
                emit field->activated(i);
            }
        });
    m_menu = menu;
    menu->open(this);
}

void DropDownField::hidePopup() {
    if (m_menu) {
        m_menu->close();
    }
}

} // namespace tavrin
