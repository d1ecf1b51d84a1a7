#pragma once

#include <QFrame>

class QLineEdit;

namespace tavrin {

class IconButton;

// A rounded search box: a search icon, the text, and a small clear button (×) while it holds text. Typed on
// a hardware keyboard or, through insertText/deleteText on editor(), on the on-screen keyboard.
class SearchField final : public QFrame {
    Q_OBJECT
public:
    explicit SearchField(const QString& hint, QWidget* parent = nullptr);

    QLineEdit* editor() const { return m_editor; }
    IconButton* clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_editor = nullptr;
    IconButton* m_clear = nullptr;
};

} // namespace tavrin
