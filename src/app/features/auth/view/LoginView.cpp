/*
 * Builds the sign-in page (card and docked letter keyboard) and the setup view as two pages of one
 * stack, and draws them from the cubit's state. Touches and keys change a few members, such as the
 * active field, the keyboard and the password flags; refresh() then sets the widgets from these
 * and the state. Both text fields share one keyboard, which types into m_activeField.
 * handleLogin() passes the trimmed text to the cubit, and the outcome comes back through
 * onState(), which picks the page, redraws, and then shows an error or opens the branch dialog.
 */
#include "app/features/auth/view/LoginView.h"

#include "app/features/auth/view/AuthViewParts.h"
#include "app/features/auth/view/BranchSelectionDialog.h"
#include "app/features/auth/view/LoginTextField.h"
#include "app/features/auth/view/SetupProgressView.h"
#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/Card.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keyboard/KeyboardPanel.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/RaisedButton.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "app/widgets/text/StyledLabel.h"
#include "app/widgets/text/TextEditing.h"
#include "core/cache/CacheManager.h"
#include "core/features/auth/AuthCubit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// With kCardPadding this fixes the width left for text, 440 - 2 * 28 = 384, at which refresh()
// measures the error line.
constexpr int kCardWidth = 440;
constexpr int kCardPadding = 28;
constexpr int kSpaceBelowCard = 24;
// Room below the card while the keyboard is shown, so the card can be scrolled above it.
constexpr int kSpaceAboveKeyboard = 360;
constexpr qreal kKeyHeight = 52;

// Shared by the keyboard and eye buttons. refresh() builds it again with another icon, so colour
// and size stay the same in both states of a button.
IconButton::Look fieldButtonLook(char16_t icon) {
    return IconButton::Look{icon, AppTheme::lightTheme().text.bodyLarge.color, Qt::transparent, 44, 24};
}

} // namespace

LoginView::LoginView(AuthCubit& cubit, QWidget* parent)
    : LoginView(cubit, CacheManager::instance(), parent) {}

// The order matters: buildCard() and buildKeyboardPanel() create the widgets that the saved text,
// onState() and refresh() use, so listening starts after both pages are complete.
LoginView::LoginView(AuthCubit& cubit, const CacheManager& cache, QWidget* parent)
    : QWidget(parent)
    , m_cubit(cubit) {
    setObjectName(QStringLiteral("loginView"));
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    m_signInPage = new QWidget(this);
    auto* pageColumn = new QVBoxLayout(m_signInPage);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    auto* scroll = new QScrollArea(m_signInPage);
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The second selector reaches the viewport's direct children, such as the scrolled widget, but
    // not the card one level deeper, which keeps its own fill.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* scrolled = new QWidget;
    m_scrollColumn = new QVBoxLayout(scrolled);
    m_scrollColumn->setContentsMargins(24, 24, 24, kSpaceBelowCard);
    // Equal stretches above and below centre the card while there is room; on a lower page they
    // shrink to nothing and the page scrolls.
    m_scrollColumn->addStretch();
    m_scrollColumn->addWidget(buildCard(), 0, Qt::AlignHCenter);
    m_scrollColumn->addStretch();
    scroll->setWidget(scrolled);
    pageColumn->addWidget(scroll, 1);
    // A hidden widget takes no room in the column: the scroll area fills the page until the panel
    // is shown, then gives up the panel's height.
    pageColumn->addWidget(buildKeyboardPanel());
    m_pages->addWidget(m_signInPage);

    m_setup = new SetupProgressView(this);
    m_pages->addWidget(m_setup);

    // The remembered credentials, ready for a touch on "Giriş Yap".
    m_userName->editor()->setText(cache.getSavedUsername().value_or(QString()));
    // With nothing saved the field starts empty and does not count as remembered, so the eye
    // button works from the first typed character.
    const QString password = cache.getSavedPassword().value_or(QString());
    m_password->editor()->setText(password);
    m_passwordRemembered = !password.isEmpty();
    // textEdited is not emitted by setText(), so filling in the saved password does not count as
    // an edit.
    connect(m_password->editor(), &QLineEdit::textEdited, this, [this] { passwordEdited(); });

    // Taken before listening, so that onState() compares the first change with the status the view
    // was built in.
    m_lastStatus = m_cubit.state().status();
    m_cubit.listen(this, [this](const AuthState& state) { onState(state); });
    refresh();
    showPage(m_cubit.state());
}

QWidget* LoginView::buildCard() {
    const ThemeData theme = AppTheme::lightTheme();
    // Has no parent yet; it gets one when the constructor adds it to the scrolled column.
    auto* card = new Card(theme.card);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setFixedWidth(kCardWidth);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    column->setSpacing(12);

    column->addWidget(authLogoLabel(card));
    QLabel* title = styledLabel(QStringLiteral("Daror Oro Kiosk"), theme.text.headlineLarge, card);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* subtitle = styledLabel(QStringLiteral("Giriş"), theme.text.bodyLarge, card);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    // Stays on the card (a notice goes after two seconds): an unattended kiosk signed out by the back office
    // tells the staff who come to it why.
    TextStyle errorStyle = theme.text.bodyMedium;
    errorStyle.color = AppTheme::touch().notice.error;
    m_errorLine = styledLabel(QString(), errorStyle, card);
    m_errorLine->setObjectName(QStringLiteral("loginErrorLine"));
    m_errorLine->setAlignment(Qt::AlignCenter);
    m_errorLine->setWordWrap(true);
    m_errorLine->setVisible(false);
    column->addWidget(m_errorLine);
    column->addSpacing(8);

    m_userName = new LoginTextField(QStringLiteral("Kullanıcı Adı"), icons::person, card);
    m_userName->setObjectName(QStringLiteral("loginUserName"));
    m_keyboardButton = new IconButton(fieldButtonLook(icons::keyboard));
    m_keyboardButton->setObjectName(QStringLiteral("loginKeyboardButton"));
    m_keyboardButton->setToolTip(QStringLiteral("Ekran Klavyesi Aç/Kapat"));
    // The field becomes the button's parent and takes its focus policy away, so a touch on the
    // button leaves the cursor in the text.
    m_userName->setTrailing(m_keyboardButton);
    column->addWidget(m_userName);

    m_password = new LoginTextField(QStringLiteral("Şifre"), icons::lock, card);
    m_password->setObjectName(QStringLiteral("loginPassword"));
    m_password->editor()->setEchoMode(QLineEdit::Password);
    m_eyeButton = new IconButton(fieldButtonLook(icons::visibilityOff));
    m_eyeButton->setObjectName(QStringLiteral("loginEyeButton"));
    m_password->setTrailing(m_eyeButton);
    column->addWidget(m_password);
    column->addSpacing(10);

    m_signIn = new RaisedButton(QString(), card);
    m_signIn->setObjectName(QStringLiteral("loginButton"));
    const QMargins shadow = RaisedButton::shadowMargin();
    // The layout height includes the shadow: the visible face is 54 high, and the same margins on
    // the row below centre the content on that face.
    m_signIn->setFixedHeight(54 + shadow.top() + shadow.bottom());
    auto* buttonRow = new QHBoxLayout(m_signIn);
    buttonRow->setContentsMargins(shadow);
    auto* label = new QWidget(m_signIn);
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(10);
    auto* icon = new QLabel(MaterialIcon::text(icons::login), label);
    icon->setFont(MaterialIcon::font(22));
    auto* text = new QLabel(QStringLiteral("Giriş Yap"), label);
    text->setObjectName(QStringLiteral("loginButtonText"));
    text->setFont(theme.elevatedButton.text.font());
    for (QLabel* part : {icon, text}) {
        part->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        labelRow->addWidget(part);
    }
    // Without this, and the same on the spinner, a touch on the caption would land on the child
    // widget instead of the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_signInLabel = label;
    m_spinner = new LoadingSpinner(22, 2.5, Qt::white, m_signIn);
    m_spinner->setObjectName(QStringLiteral("loginProgress"));
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Caption and spinner share the row, and refresh() shows one of them at a time, so the visible
    // one sits in the middle.
    buttonRow->addWidget(label, 0, Qt::AlignCenter);
    buttonRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    column->addWidget(m_signIn);

    // The signal also comes from a field that already has the focus, so a second touch brings back
    // a keyboard that was put away.
    connect(m_userName, &LoginTextField::touched, this, [this] { activate(Field::userName); });
    connect(m_password, &LoginTextField::touched, this, [this] { activate(Field::password); });
    connect(m_keyboardButton, &IconButton::clicked, this, &LoginView::toggleKeyboard);
    connect(m_eyeButton, &IconButton::clicked, this, &LoginView::togglePassword);
    connect(m_password->editor(), &QLineEdit::returnPressed, this, &LoginView::handleLogin);
    connect(m_signIn, &QPushButton::clicked, this, &LoginView::handleLogin);
    return card;
}

// Needs m_signInPage as its parent. The key handlers read m_activeField at each press, so
// activate() alone redirects the keyboard to the other field.
QWidget* LoginView::buildKeyboardPanel() {
    m_keyboardPanel = new KeyboardPanel(m_signInPage);
    m_keyboardPanel->setObjectName(QStringLiteral("loginKeyboardPanel"));
    auto* column = new QVBoxLayout(m_keyboardPanel);
    column->setContentsMargins(8, 9, 8, 8);
    auto* keyboard = new CustomLetterKeypadStandalone(
        CustomLetterKeypadStandalone::Actions{
            [this](QString text) { insertText(m_activeField, std::move(text)); },
            [this] { deleteText(m_activeField); },
            [this] {
                submitFromKeyboard();
            }},
        QStringLiteral("Boşluk"), QStringLiteral("Tamam"), kKeyHeight, m_keyboardPanel);
    keyboard->setObjectName(QStringLiteral("loginKeyboard"));
    column->addWidget(keyboard);
    m_keyboardPanel->setVisible(false);
    return m_keyboardPanel;
}

QLineEdit* LoginView::editor(Field field) const {
    return (field == Field::userName ? m_userName : m_password)->editor();
}

bool LoginView::isPasswordObscured() const {
    return m_password->editor()->echoMode() == QLineEdit::Password;
}

// Reports the password edit itself rather than relying on the line edit's signal. Being told twice
// does no harm, since passwordEdited() acts only while the remembered flag is set.
void LoginView::insertText(Field field, QString text) {
    tavrin::insertText(*editor(field), std::move(text));
    if (field == Field::password) {
        passwordEdited();
    }
}

// The text is compared before and after, so a delete that changes nothing, as in an empty field,
// is not reported as an edit.
void LoginView::deleteText(Field field) {
    const QString before = editor(field)->text();
    tavrin::deleteText(*editor(field));
    if (field == Field::password && editor(field)->text() != before) {
        passwordEdited();
    }
}

// Blanks around both values are dropped before the check, so a field holding only spaces counts as
// missing; the text in the fields stays as typed. There is no test for a sign-in already running:
// refresh() disables the fields and the button during loading, and other callers must mind this
// themselves.
void LoginView::handleLogin() {
    const QString userName = m_userName->editor()->text().trimmed();
    const QString password = m_password->editor()->text().trimmed();
    if (userName.isEmpty() || password.isEmpty()) {
        CustomTopSnackbar::show(this, AppTheme::touch().notice.warningDeep,
                                QStringLiteral("Lütfen kullanıcı adı ve şifre giriniz."),
                                icons::warningAmber);
        return;
    }
    // Put away before the call, so the loading state is drawn without the keyboard.
    setKeyboardShown(false);
    m_cubit.login(userName, password); // finishes by itself; its outcome arrives as states
}

// m_dialog is a QPointer and turns null when the dialog is destroyed. Until then further calls do
// nothing, so two dialogs never stack up.
void LoginView::showBranchSelectionDialog() {
    if (m_dialog) {
        return;
    }
    m_dialog = BranchSelectionDialog::open(this, m_cubit);
}

// Draws before it notifies, so the notice or dialog appears over a page that already matches the
// new status. refresh() reads the cubit's own state, not this parameter.
void LoginView::onState(const AuthState& state) {
    // Stores the new status and returns the old one in a single step; the old one is needed below
    // to tell a change from a repeat.
    const AuthStatus previous = std::exchange(m_lastStatus, state.status());
    showPage(state);
    refresh();
    if (state.status() == AuthStatus::error && state.errorMessage()) {
        CustomTopSnackbar::show(this, AppTheme::touch().notice.error, *state.errorMessage(),
                                icons::errorOutline);
    } else if (state.status() == AuthStatus::selectBranch && previous != AuthStatus::selectBranch) {
        // Opened on entering selectBranch only. Going from loading to selectBranch opens it;
        // another selectBranch state after that does not reopen a dialog that was closed.
        showBranchSelectionDialog();
    }
}

// The setup view gets its state before it becomes visible, so it does not flash old progress.
void LoginView::showPage(const AuthState& state) {
    if (state.status() == AuthStatus::initialSetup) {
        m_setup->showState(state);
        m_pages->setCurrentWidget(m_setup);
    } else {
        m_pages->setCurrentWidget(m_signInPage);
    }
}

// The field is stored first because setKeyboardShown() calls refresh(), which colours the icons by
// m_activeField.
void LoginView::activate(Field field) {
    m_activeField = field;
    // This focus reason keeps the cursor and selection; a Tab reason would select the whole text,
    // and the next key would replace it.
    editor(field)->setFocus(Qt::OtherFocusReason);
    setKeyboardShown(true);
}

void LoginView::setKeyboardShown(bool shown) {
    m_keyboardShown = shown;
    refresh();
}

// Hides the keyboard whichever field it is typing into, but opens it for the user name, the field
// the button sits in.
void LoginView::toggleKeyboard() {
    if (m_keyboardShown) {
        setKeyboardShown(false);
    } else {
        activate(Field::userName);
    }
}

void LoginView::togglePassword() {
    if (m_passwordRemembered) {
        return; // a remembered password is never shown, only one typed or edited here
    }
    m_passwordHidden = !m_passwordHidden;
    refresh();
}

// The confirm key first leads from the user name to the password, and signs in from there.
void LoginView::submitFromKeyboard() {
    if (m_activeField == Field::userName) {
        activate(Field::password);
        return;
    }
    // Needed although handleLogin() also hides the keyboard: with a value missing, that method
    // returns before it gets there.
    setKeyboardShown(false);
    handleLogin();
}

// Runs after edits from hardware keys and from the docked keyboard. With "abc" remembered, "ab"
// and "a" are still covered; deleting the last letter clears the flag, and so the next text can be
// revealed. Replacing the whole text in one edit leaves the field non-empty and keeps the flag.
void LoginView::passwordEdited() {
    // What is left of a remembered password is part of it: the eye shows nothing until the field was emptied.
    if (m_passwordRemembered && m_password->editor()->text().isEmpty()) {
        // m_passwordHidden is still true here, because togglePassword() ignores touches while the
        // flag is set; new text therefore starts as bullets.
        m_passwordRemembered = false;
        refresh();
    }
}

// The one place that turns members and cubit state into widget settings. It can be called at any
// time once the widgets exist and repeating it changes nothing, so callers change a member and
// call it without working out what is affected.
void LoginView::refresh() {
    const ThemeData theme = AppTheme::lightTheme();
    const bool loading = m_cubit.state().status() == AuthStatus::loading;
    m_userName->editor()->setEnabled(!loading);
    m_password->editor()->setEnabled(!loading);
    m_keyboardButton->setEnabled(!loading);
    m_signIn->setEnabled(!loading);
    m_signInLabel->setVisible(!loading);
    m_spinner->setVisible(loading);

    const auto iconColor = [&](Field field) {
        if (loading) {
            return theme.input.hintColor;
        }
        // At most one icon is highlighted, and none while the keyboard is hidden, even if a field
        // has the focus.
        return m_keyboardShown && m_activeField == field ? theme.colors.primary : theme.text.bodyLarge.color;
    };
    m_userName->setIconColor(iconColor(Field::userName));
    m_password->setIconColor(iconColor(Field::password));
    const bool userNameTyping = m_keyboardShown && m_activeField == Field::userName;
    m_keyboardButton->setLook(fieldButtonLook(userNameTyping ? icons::keyboardHide : icons::keyboard));

    // Either flag is enough to hide the text, so a remembered password stays as bullets whatever
    // the eye was last set to.
    const bool obscured = m_passwordHidden || m_passwordRemembered;
    m_password->editor()->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_eyeButton->setLook(fieldButtonLook(obscured ? icons::visibilityOff : icons::visibility));

    const AuthState& state = m_cubit.state();
    // An error status without a message shows no line.
    const bool showsError = state.status() == AuthStatus::error && state.errorMessage();
    // The text must be set before the height is measured, since the number of wrapped lines
    // depends on it.
    m_errorLine->setText(showsError ? *state.errorMessage() : QString());
    // The card is laid out from its children's minimum heights, which a wrapped label does not report.
    m_errorLine->setFixedHeight(m_errorLine->heightForWidth(kCardWidth - 2 * kCardPadding));
    m_errorLine->setVisible(showsError);

    m_keyboardPanel->setVisible(m_keyboardShown);
    // The bottom margin grows from 24 to 360. With room to spare, the centred card moves up by
    // half the difference, 168; otherwise the page becomes longer and can be scrolled further.
    m_scrollColumn->setContentsMargins(24, 24, 24, m_keyboardShown ? kSpaceAboveKeyboard : kSpaceBelowCard);
}

void LoginView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A hardware keyboard types into the user name until a field is touched.
    if (!m_shownOnce) {
        // Later shows leave the focus where it is, for example after the window was hidden and
        // shown again.
        m_shownOnce = true;
        editor(m_activeField)->setFocus(Qt::OtherFocusReason);
    }
}

void LoginView::mousePressEvent(QMouseEvent* event) {
    // A touch on the background (nothing below it took it) puts the keyboard away.
    if (m_keyboardShown) {
        setKeyboardShown(false);
    }
    // Accepted even with the keyboard hidden, so the touch does not travel on to a parent widget.
    event->accept();
}

} // namespace tavrin
