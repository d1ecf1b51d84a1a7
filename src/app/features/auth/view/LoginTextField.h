#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QHBoxLayout;

namespace tavrin {

// A sign-in form field: its label above a filled box with an icon in front, the text, and an optional button
// behind. The text model is the line edit (`editor()`); on-screen keys change it through
// insertText/deleteText. It never asks the system for its own on-screen keyboard; hardware keys still type.
class LoginTextField final : public QFrame {
    Q_OBJECT
public:
    LoginTextField(QString label, char16_t icon, QWidget* parent = nullptr);

    QLineEdit* editor() const { return m_editor; }
    // The button behind the text (keyboard or eye button); the field owns it.
    void setTrailing(QWidget* trailing);
    void setIconColor(const QColor& color);
    QColor iconColor() const { return m_iconColor; }

signals:
    // The box was touched (also when it already had the focus).
    void touched();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_box = nullptr;
    QLabel* m_icon = nullptr;
    QLineEdit* m_editor = nullptr;
    QHBoxLayout* m_row = nullptr;
    QColor m_iconColor;
};

} // namespace tavrin
