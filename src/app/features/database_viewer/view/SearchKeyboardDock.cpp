/*
 * Creates a hidden on-screen keyboard for a search field and keeps it along the bottom edge of a
 * page. create() connects the keys to the field and attaches a helper object that watches both
 * widgets for events. The helper repositions the keyboard when the page is resized or the keyboard
 * is shown, so callers just toggle its visibility.
 */
#include "app/features/database_viewer/view/SearchKeyboardDock.h"

#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/text/TextEditing.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace tavrin {

CustomLetterKeypadStandalone* SearchKeyboardDock::create(QLineEdit* field, std::function<void()> onDone,
                                                         QWidget* page) {
    // The key actions live as long as the keyboard, which may outlast the field; once the field is
    // gone, keys do nothing.
    const QPointer<QLineEdit> target(field);
    auto* keyboard = new CustomLetterKeypadStandalone(
        CustomLetterKeypadStandalone::Actions{[target](QString text) {
                                                  if (target) {
                                                      insertText(*target, std::move(text));
                                                  }
                                              },
                                              [target] {
                                                  if (target) {
                                                      deleteText(*target);
                                                  }
                                              },
                                              std::move(onDone)},
        QStringLiteral("Boşluk"), QStringLiteral("Tamam"), kKeyHeight, page);
    keyboard->setVisible(false);
    // Not a leak: the helper is a child of the keyboard and is deleted with it.
    new SearchKeyboardDock(keyboard, page);
    return keyboard;
}

SearchKeyboardDock::SearchKeyboardDock(CustomLetterKeypadStandalone* keyboard, QWidget* page)
    : QObject(keyboard)
    , m_keyboard(keyboard)
    , m_page(page) {
    page->installEventFilter(this);
    keyboard->installEventFilter(this);
}

bool SearchKeyboardDock::eventFilter(QObject* watched, QEvent* event) {
    const bool pageResized = watched == m_page && event->type() == QEvent::Resize;
    const bool keyboardShown = watched == m_keyboard && event->type() == QEvent::Show;
    if (pageResized || keyboardShown) {
        place();
    }
    // Events are watched but not consumed, so both widgets still handle them as usual.
    return false;
}

// On a page 1000 high, a keyboard 300 high starts at y = 700. It is raised because it lies outside
// the page's layout and could otherwise end up under the content.
void SearchKeyboardDock::place() {
    const int height = m_keyboard->sizeHint().height();
    m_keyboard->setGeometry(0, m_page->height() - height, m_page->width(), height);
    m_keyboard->raise();
}

} // namespace tavrin
