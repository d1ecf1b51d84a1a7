#pragma once

#include <QWidget>

class QLineEdit;

namespace tavrin {

class IconButton;

// The viewer's search row: a field with a search icon and a clear button (shown while it holds text), and
// the button that shows or hides the on-screen keyboard. The field takes hardware keys but never asks the
// platform for its own on-screen keyboard.
class TableSearchRow final : public QWidget {
    Q_OBJECT
public:
    explicit TableSearchRow(QString hint, QWidget* parent = nullptr);

    QLineEdit* editor() const { return m_editor; }
    // The keyboard button's look: a grey keyboard while hidden, an indigo keyboard-hide icon while shown.
    void setKeyboardShown(bool shown);

signals:
    void keyboardButtonTouched();

private:
    QLineEdit* m_editor = nullptr;
    IconButton* m_clear = nullptr;
    IconButton* m_keyboard = nullptr;
};

} // namespace tavrin
