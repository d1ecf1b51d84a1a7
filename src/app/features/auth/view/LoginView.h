#pragma once

#include "core/features/auth/AuthState.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace tavrin {

class AuthCubit;
class BranchSelectionDialog;
class CacheManager;
class IconButton;
class LoginTextField;
class LoadingSpinner;
class SetupProgressView;

// The sign-in screen: the sign-in card with its docked letter keyboard, the company and branch dialog when
// the sign-in offers a choice, and the setup view while the first download runs. It holds no sign-in logic:
// it shows the holder's snapshots and calls the holder.
class LoginView final : public QWidget {
    Q_OBJECT
public:
    enum class Field { userName, password };

    // The fields start with the credentials remembered in the process-wide preferences, or in `cache`.
    explicit LoginView(AuthCubit& cubit, QWidget* parent = nullptr);
    LoginView(AuthCubit& cubit, const CacheManager& cache, QWidget* parent = nullptr);

    // What the docked keyboard's keys do to a field: at its cursor, over its selection.
    void insertText(Field field, QString text);
    void deleteText(Field field);
    // Checks the two fields and starts the sign-in, or asks for what is missing.
    void handleLogin();
    void showBranchSelectionDialog();

    Field activeField() const { return m_activeField; }
    bool isKeyboardShown() const { return m_keyboardShown; }
    bool isPasswordObscured() const;
    QLineEdit* editor(Field field) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCard();
    QWidget* buildKeyboardPanel();
    void onState(const AuthState& state);
    // The setup view while the first download runs, else the sign-in page.
    void showPage(const AuthState& state);
    void activate(Field field);
    void setKeyboardShown(bool shown);
    void toggleKeyboard();
    void togglePassword();
    void submitFromKeyboard();
    // Marks the password as the operator's own once it was edited here.
    void passwordEdited();
    void refresh();

    AuthCubit& m_cubit;
    AuthStatus m_lastStatus = AuthStatus::initial;
    Field m_activeField = Field::userName;
    bool m_keyboardShown = false;
    bool m_passwordHidden = true;
    // The field still holds the remembered password, unchanged: the eye does not reveal it.
    bool m_passwordRemembered = false;
    bool m_shownOnce = false;

    QStackedLayout* m_pages = nullptr;
    QWidget* m_signInPage = nullptr;
    QVBoxLayout* m_scrollColumn = nullptr;
    LoginTextField* m_userName = nullptr;
    LoginTextField* m_password = nullptr;
    IconButton* m_keyboardButton = nullptr;
    IconButton* m_eyeButton = nullptr;
    QPushButton* m_signIn = nullptr;
    QWidget* m_signInLabel = nullptr;
    QLabel* m_errorLine = nullptr; // why the terminal is signed out, while the status is error
    LoadingSpinner* m_spinner = nullptr;
    QWidget* m_keyboardPanel = nullptr;
    SetupProgressView* m_setup = nullptr;
    QPointer<BranchSelectionDialog> m_dialog;
};

} // namespace tavrin
