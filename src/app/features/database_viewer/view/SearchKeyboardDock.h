#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

namespace tavrin {

class CustomLetterKeypadStandalone;

// The letter keyboard of a service page's search field. Keys type at the field's cursor, backspace deletes
// before it, "Tamam" runs `onDone` (the page hides the keyboard). Shown, it lies across the bottom of the
// page, over the content, which keeps room below itself to scroll its last lines above the keys.
class SearchKeyboardDock final : public QObject {
    Q_OBJECT
public:
    // The keyboard, hidden, as a child of `page`; it stays docked to the page's bottom edge as the page
    // changes size.
    static CustomLetterKeypadStandalone* create(QLineEdit* field, std::function<void()> onDone,
                                                QWidget* page);

    static constexpr qreal kKeyHeight = 60;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchKeyboardDock(CustomLetterKeypadStandalone* keyboard, QWidget* page);
    void place();

    CustomLetterKeypadStandalone* m_keyboard;
    QWidget* m_page;
};

} // namespace tavrin
