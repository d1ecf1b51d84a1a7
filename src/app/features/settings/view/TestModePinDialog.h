#pragma once

#include "app/widgets/overlay/DialogCompletion.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class QWidget;

namespace tavrin {

class CustomKeyboardDialog;
class CustomKeypadTextField;
class IconButton;

// The access-code question in front of test mode and of signing out: the code is typed on the numeric keypad
// and hidden behind bullets until the eye is touched. Only the exact code answers yes (no trimming: "."
// counts as a character); the close button answers no; a touch beside the dialog does nothing, so a stray
// touch never ends the entry.
class TestModePinDialog final : public QObject {
    Q_OBJECT
public:
    // Opens the dialog over the window of `context`; the dialog owns the returned object.
    static TestModePinDialog* open(QWidget* context, QString accessCode,
                                   QString title = QStringLiteral("Test Modu Aktivasyonu"));
    // Opens it and completes with the answer; a dialog torn down with its window answers no.
    static QCoro::Task<bool> ask(QWidget* context, QString accessCode,
                                 QString title = QStringLiteral("Test Modu Aktivasyonu"));

    void append(QString key);
    void backspace();
    void clear();
    void submit();
    void toggleObscured();

    QString text() const;
    CustomKeyboardDialog* dialog() const { return m_dialog; }
    CustomKeypadTextField* field() const { return m_field; }
    IconButton* eyeButton() const { return m_eye; }
    const DialogCompletion<bool>& completion() const { return m_completion; }

private:
    TestModePinDialog(QString accessCode, QString title);
    void finishWith(bool answer);
    void showObscured(bool obscured);

    QString m_accessCode;
    DialogCompletion<bool> m_completion;
    CustomKeypadTextField* m_field = nullptr;
    IconButton* m_eye = nullptr;
    CustomKeyboardDialog* m_dialog = nullptr;
};

} // namespace tavrin
