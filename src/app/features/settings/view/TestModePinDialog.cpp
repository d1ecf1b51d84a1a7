/*
 * Builds a keypad dialog around one text field and turns its outcome into a single yes or no. The
 * keypad callbacks land in the public editing methods, submit compares the text with the stored
 * code, and the completion carries the answer to the coroutine waiting in ask. Closing the dialog
 * by any route also answers, so the waiter is not left hanging.
 */
#include "app/features/settings/view/TestModePinDialog.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/dialogs/CustomKeyboardDialog.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "app/widgets/text/TextEditing.h"

#include <QLineEdit>

namespace tavrin {

namespace {

// The icon shows the present state, crossed out while the code is hidden, not what a touch would
// do.
IconButton::Look eyeLook(bool obscured) {
    return IconButton::Look{obscured ? icons::visibilityOff : icons::visibility, AppTheme::touch().slate600,
                            Qt::transparent, 48, 28};
}

} // namespace

TestModePinDialog::TestModePinDialog(QString accessCode, QString title)
    : m_accessCode(std::move(accessCode)) {
    setObjectName(QStringLiteral("testModePin"));
    m_field = new CustomKeypadTextField(
        CustomKeypadTextField::Options{QStringLiteral("PIN Giriniz"), false, Qt::AlignHCenter, true});
    m_field->setObjectName(QStringLiteral("testModePinField"));
    m_eye = new IconButton(eyeLook(true));
    m_eye->setObjectName(QStringLiteral("testModePinEye"));
    m_field->setTrailing(m_eye);
    connect(m_eye, &IconButton::clicked, this, &TestModePinDialog::toggleObscured);

    m_dialog = new CustomKeyboardDialog(CustomKeyboardDialog::Content{
        std::move(title), std::nullopt, [this] { finishWith(false); }, m_field,
        CustomKeypadCard::Actions{[this](QString key) { append(std::move(key)); }, [this] { backspace(); },
                                  [this] { clear(); },
                                  [this] {
                                      submit();
                                  }}});
    m_dialog->setObjectName(QStringLiteral("testModePinDialog"));
    // The dialog becomes the parent, so this object is deleted together with it and open can hand
    // out a plain pointer.
    setParent(m_dialog);
    // Whoever waits hears "no" when the dialog goes away without the code.
    connect(m_dialog, &OverlayDialog::closed, m_dialog,
            [completion = m_completion]() mutable { completion.complete(false); });
}

TestModePinDialog* TestModePinDialog::open(QWidget* context, QString accessCode, QString title) {
    auto* pin = new TestModePinDialog(std::move(accessCode), std::move(title));
    pin->m_dialog->open(context);
    return pin;
}

QCoro::Task<bool> TestModePinDialog::ask(QWidget* context, QString accessCode, QString title) {
    // The completion is copied out before the wait, because the object that holds it goes away
    // with the dialog.
    const DialogCompletion<bool> completion =
        open(context, std::move(accessCode), std::move(title))->completion();
    co_return co_await completion;
}

QString TestModePinDialog::text() const {
    return m_field->editor()->text();
}

// Keys always work at the end of the code, wherever a hardware keyboard left the cursor.
void TestModePinDialog::append(QString key) {
    // The argument false moves the cursor without selecting; a selection would be replaced by the
    // next key.
    m_field->editor()->end(false);
    insertText(*m_field->editor(), std::move(key));
}

void TestModePinDialog::backspace() {
    m_field->editor()->end(false);
    deleteText(*m_field->editor());
}

void TestModePinDialog::clear() {
    m_field->editor()->clear();
}

void TestModePinDialog::submit() {
    // A wrong code completes nothing and leaves the dialog open with the typed text, so the entry
    // can be corrected or cleared.
    if (text() == m_accessCode) {
        finishWith(true);
        return;
    }
    CustomTopSnackbar::show(m_dialog, AppTheme::touch().notice.errorAlt, QStringLiteral("Hatalı PIN!"),
                            icons::errorOutline);
}

void TestModePinDialog::toggleObscured() {
    showObscured(!m_field->isObscured());
}

void TestModePinDialog::showObscured(bool obscured) {
    m_field->setObscured(obscured);
    m_eye->setLook(eyeLook(obscured));
}

void TestModePinDialog::finishWith(bool answer) {
    // The answer has to come before the close, since the closed handler completes the same
    // question with no.
    m_completion.complete(answer);
    m_dialog->close();
}

} // namespace tavrin
