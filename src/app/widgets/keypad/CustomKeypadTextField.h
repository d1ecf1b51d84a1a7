#pragma once

#include <QFrame>

class QLineEdit;
class QHBoxLayout;

namespace tavrin {

// The large text box above a keypad. The caller's text model is the line edit inside it (`editor()`);
// keys change it through insertText/deleteText. It never asks the system for its on-screen keyboard.
class CustomKeypadTextField final : public QFrame {
    Q_OBJECT
public:
    struct Options {
        QString hint;
        bool readOnly = false;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool obscured = false;
    };

    explicit CustomKeypadTextField(Options options, QWidget* parent = nullptr);

    QLineEdit* editor() const { return m_editor; }
    // An optional button at the right end inside the box (an eye toggle, a clear button); the field owns it.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }
    void setObscured(bool obscured);
    bool isObscured() const;
    // What the box shows: the text, or one "•" per character when obscured.
    QString displayText() const;

    static constexpr QChar kObscuringCharacter = QChar(0x2022);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hintHiddenByEditor() const;

    QLineEdit* m_editor = nullptr;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_trailing = nullptr;
    bool m_focusedOnce = false;
};

} // namespace tavrin
