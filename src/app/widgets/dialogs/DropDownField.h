#pragma once

#include "app/widgets/dialogs/DropDownMenu.h"

#include <QComboBox>
#include <QPointer>

namespace tavrin {

// A drop-down list in the theme's look (white field, neutral outline, the kiosk font's arrow). Its list opens
// as a menu inside the window, under the field, never as a separate top-level window: the same on every
// platform plugin, also without a compositor. Choosing an entry emits `activated`, as a combo box does.
class DropDownField final : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownField(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;
    // The open menu, if any.
    DropDownMenu* menu() const { return m_menu && m_menu->isOpen() ? m_menu.data() : nullptr; }

private:
    QPointer<DropDownMenu> m_menu;
};

} // namespace tavrin
