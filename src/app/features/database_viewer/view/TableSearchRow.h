#pragma once

#include <QWidget>

class QLineEdit;

namespace tavrin {

class IconButton;
class SearchField;

// The viewer's search row: the search field (search icon, clear button while it holds text) and the button
// that shows or hides the on-screen keyboard.
class TableSearchRow final : public QWidget {
    Q_OBJECT
public:
    explicit TableSearchRow(QString hint, QWidget* parent = nullptr);

    QLineEdit* editor() const;
    // The keyboard button's look: a grey keyboard while hidden, an indigo keyboard-hide icon while shown.
    void setKeyboardShown(bool shown);

signals:
    void keyboardButtonTouched();

private:
    SearchField* m_field = nullptr;
    IconButton* m_keyboard = nullptr;
};

} // namespace tavrin
