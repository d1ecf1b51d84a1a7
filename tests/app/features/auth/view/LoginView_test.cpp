/*
 * Drives the sign-in screen with simulated touches and keys, on a sign-in holder with its own
 * database and services, and checks what the operator sees. The fixture builds the services and
 * the holder first; a test then calls open() to put the view into a window, so stored credentials,
 * a stored session or another server address have to be in place before that. Results are read
 * from the holder's state, from the view's widgets, and from the banners and dialogs in the
 * window's OverlayHost. Answers to a sign-in arrive through the event loop, so tests poll for the
 * expected status before they look at the outcome. Several tests also save screenshots on the way.
 */
#include "AwaitTask.h"
#include "BackofficeFixture.h"
#include "ClosedLoopbackPort.h"
#include "ManualScheduler.h"
#include "SyncServices.h"
#include "WidgetPng.h"
#include "app/features/auth/view/BranchSelectionDialog.h"
#include "app/features/auth/view/LoginView.h"
#include "app/features/auth/view/SetupProgressView.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/dialogs/DropDownField.h"
#include "app/widgets/dialogs/DropDownMenu.h"
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keys/RaisedButton.h"
#include "app/widgets/keys/TouchKey.h"
#include "app/widgets/overlay/OverlayHost.h"
#include "app/widgets/snackbar/TopSnackbarBar.h"
#include "core/database/DatabaseManager.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace tavrin::test {
namespace {

using Field = LoginView::Field;

// The sign-in screen in a kiosk-sized window, on a sign-in holder that talks to the development back office.
class LoginViewTest : public BackofficeFixture, protected SyncServices {
protected:
    void SetUp() override {
        BackofficeFixture::SetUp();
        FontLoader::loadEmbeddedFonts();
        // connectTo() hands the cache and the database to the holder, so the database is opened
        // before it runs.
        openDatabase(home.filePath(QStringLiteral("tavrin.db")));
        connectTo(serverConfig());
    }
    // The services and the sign-in holder for a deployment, replacing those there were.
    void connectTo(const DeploymentConfig& config) {
        // The call from SetUp finds no holder yet; a test that connects again has the old one
        // closed before it is destroyed.
        if (cubit) {
            cubit->close();
        }
        // The holder was built on both services, so it goes before them.
        cubit.reset();
        sync.reset();
        auth.reset();
        wireServices(*cache, config);
        auth = std::make_unique<AuthService>(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        cubit = std::make_unique<AuthCubit>(*auth, *cache, *db, *sync);
        // Settles the starting status from what is stored at this moment; a test that stores a
        // session later has to call this again.
        cubit->checkAuthStatus();
    }
    void TearDown() override {
        // The view was given the holder and the cache, so the window is destroyed, and the view
        // with it, while both still exist.
        window.reset();
        cubit->close();
    }

    // `themedWindow` false: a window without the root application's style sheet, as the host's window is
    // (the frame with the sheet is its child; dialogs are the window's children beside it).
    LoginView& open(bool themedWindow = true) {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        if (themedWindow) {
            window->setStyleSheet(
                AppTheme::styleSheet(AppTheme::lightTheme())); // as under the root application
        }
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        view = new LoginView(*cubit, *cache, window.get());
        column->addWidget(view);
        window->show();
        return *view;
    }
    // A missing widget fails the test and skips the click, but the calling test goes on: a fatal
    // assertion leaves only the function it stands in.
    void touch(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    void touchKey(const QString& name) { touch(view->findChild<TouchKey*>(name)); }
    void touchLetter(const QString& label) {
        touch(view->findChild<CustomLetterKeypadStandalone*>()->key(label));
    }
    QPushButton* button(const QString& name) const { return window->findChild<QPushButton*>(name); }
    QList<TopSnackbarBar*> banners() const {
        QList<TopSnackbarBar*> bars;
        for (QWidget* banner : OverlayHost::of(window.get())->banners()) {
            // A banner may contain the bar or be the bar itself, and findChild() does not look at
            // the widget it is called on, so both are tried. The try that misses adds a null,
            // which is removed after the loop.
            bars << banner->findChild<TopSnackbarBar*>() << qobject_cast<TopSnackbarBar*>(banner);
        }
        bars.removeAll(nullptr);
        return bars;
    }
    // Counts only company choices; other dialogs on the same overlay are passed over.
    QList<BranchSelectionDialog*> dialogs() const {
        QList<BranchSelectionDialog*> open;
        for (OverlayDialog* dialog : OverlayHost::of(window.get())->dialogs()) {
            if (auto* choice = qobject_cast<BranchSelectionDialog*>(dialog)) {
                open << choice;
            }
        }
        return open;
    }
    // Runs the event loop until the status is reached, for at most 20 seconds. It returns at once
    // when the status already holds, so it cannot tell a new arrival from an old one.
    bool waitForStatus(AuthStatus status) {
        return QTest::qWaitFor([&] { return cubit->state().status() == status; }, 20000);
    }
    // Sets the texts directly, without the on-screen keyboard, and returns right after the click,
    // with the answer still to come.
    void signIn(const QString& user, const QString& password) {
        view->editor(Field::userName)->setText(user);
        view->editor(Field::password)->setText(password);
        touch(button(QStringLiteral("loginButton")));
    }
    static QStringList entries(const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->itemText(i);
        }
        return texts;
    }
    void save(QWidget& widget, const QString& name) {
        const QString path = screenshotDir() + "/" + name;
        ASSERT_TRUE(renderWidgetToPng(widget, path));
    }

    // Declared first of these members, so it is destroyed last, after the holder and the window.
    ScopedManualScheduler clock;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<AuthCubit> cubit;
    std::unique_ptr<QWidget> window;
    // Borrowed: the window owns the view, and open() has to run before any helper that uses this
    // pointer.
    LoginView* view = nullptr;
};

// The password goes from demo1234 to demo123, demo123xy, empty and then a. The eye button has to
// refuse at each step before the field was empty, because characters of the remembered password
// could still be in it.
TEST_F(LoginViewTest, RememberedCredentialsFillTheFormAndThePasswordStaysHiddenUntilCleared) {
    // Stored before open(), since the form is expected to be filled as soon as the view exists.
    ASSERT_TRUE(awaitTask(cache->saveCredentials("demo", "demo1234")));
    open();
    save(*window, "login-card.png");
    EXPECT_EQ(view->editor(Field::userName)->text(), "demo");
    EXPECT_EQ(view->editor(Field::password)->text(), "demo1234");
    EXPECT_EQ(view->activeField(), Field::userName);
    EXPECT_FALSE(view->isKeyboardShown());

    QWidget* eye = view->findChild<QWidget*>("loginEyeButton");
    touch(eye);
    EXPECT_TRUE(view->isPasswordObscured()) << "the remembered password is never revealed";

    touch(view->editor(Field::password));
    EXPECT_EQ(view->activeField(), Field::password);
    EXPECT_TRUE(view->isKeyboardShown());
    // Puts the cursor behind the last character without selecting anything, wherever the touch
    // left it, so that backspace takes the 4 of demo1234.
    view->editor(Field::password)->end(false);
    touchKey("letterKeyboardBackspace");
    EXPECT_EQ(view->editor(Field::password)->text(), "demo123");
    touch(eye);
    EXPECT_TRUE(view->isPasswordObscured()) << "part of a remembered password is never shown";
    touchLetter("x");
    // The x came from the on-screen keypad and the y comes from a hardware key, so both ways of
    // typing are held to the same rule.
    QTest::keyClick(view->editor(Field::password), Qt::Key_Y);
    EXPECT_EQ(view->editor(Field::password)->text(), "demo123xy");
    touch(eye);
    EXPECT_TRUE(view->isPasswordObscured()) << "a remembered password with more typed is never shown";

    // The cursor is at the end after the typing, so each touch removes one character, nine for
    // demo123xy. With the cursor at the start backspace would change nothing and the loop would
    // not end.
    while (!view->editor(Field::password)->text().isEmpty()) {
        touchKey("letterKeyboardBackspace");
    }
    touchLetter("a");
    touch(eye);
    EXPECT_FALSE(view->isPasswordObscured()) << "a password typed into the emptied field may be shown";
    EXPECT_EQ(view->editor(Field::password)->text(), "a");
    // The button toggles: a second touch hides the password again.
    touch(eye);
    EXPECT_TRUE(view->isPasswordObscured());
}

// Covers typing and backspace, each with a plain cursor or a selection. In "abcd" with "bc"
// selected, backspace leaves "ad" with the cursor at 1, and z gives "azd" with the cursor at 2.
// Backspace at position 0 has nothing to remove and changes nothing.
TEST_F(LoginViewTest, KeysEditTheActiveFieldAtItsCursor) {
    open();
    touch(view->editor(Field::userName));
    QLineEdit* field = view->editor(Field::userName);
    struct Case {
        QString text;
        int selectionStart;
        int selectionLength; // 0: a plain cursor
        QString key;         // empty: backspace
        QString expected;
        int cursor;
    };
    const QList<Case> cases = {
        {"abc", 1, 0, "x", "axbc", 2},
        {"abcd", 1, 2, {}, "ad", 1},
        {"abc", 0, 0, {}, "abc", 0},
        {"abcd", 1, 2, "z", "azd", 2},
    };
    for (const Case& c : cases) {
        field->setText(c.text);
        field->setSelection(c.selectionStart, c.selectionLength);
        // A selection of length 0 selects nothing, so the plain cursor is placed here. In the
        // other cases this call would drop the selection just made.
        if (c.selectionLength == 0) {
            field->setCursorPosition(c.selectionStart);
        }
        c.key.isEmpty() ? touchKey("letterKeyboardBackspace") : touchLetter(c.key);
        EXPECT_EQ(field->text(), c.expected) << c.text.toStdString() << " " << c.key.toStdString();
        EXPECT_EQ(field->cursorPosition(), c.cursor) << c.text.toStdString();
        // A selection left over here would be overwritten by the next key.
        EXPECT_FALSE(field->hasSelectedText());
    }
}

// Follows the active field rather than the touched one: after the submit key the next letter lands
// in the password, although no field was touched in between.
TEST_F(LoginViewTest, TamamOnTheUserNameMovesToThePasswordAndTheBackgroundHidesTheKeyboard) {
    open();
    // The button brings up the keys without a field having been touched; they then belong to the
    // user name.
    touch(view->findChild<QWidget*>("loginKeyboardButton"));
    ASSERT_TRUE(view->isKeyboardShown());
    EXPECT_EQ(view->activeField(), Field::userName);
    touchLetter("a");
    touchKey("letterKeyboardSubmit");
    EXPECT_EQ(view->activeField(), Field::password);
    EXPECT_TRUE(view->isKeyboardShown());
    EXPECT_EQ(cubit->state().status(), AuthStatus::unauthenticated) << "no sign-in yet";
    touchLetter("b");
    EXPECT_EQ(view->editor(Field::password)->text(), "b");
    save(*window, "login-keyboard.png");

    // A touch between the keys keeps the keyboard; one on the background puts it away.
    touch(view->findChild<QWidget*>("loginKeyboardPanel"));
    EXPECT_TRUE(view->isKeyboardShown());
    // Clicks the scroll area's viewport, found under the object name Qt gives it, near its top
    // left corner, where only background is expected.
    QTest::mouseClick(view->findChild<QWidget*>("loginScroll")->findChild<QWidget*>("qt_scrollarea_viewport"),
                      Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(view->isKeyboardShown());
}

// Three spaces count as blank. The refusal is made on the spot: the status is still
// unauthenticated right after the click, where a real attempt would show loading.
TEST_F(LoginViewTest, ABlankFieldAsksForBothAndDoesNotSignIn) {
    open();
    signIn("demo", "   ");
    EXPECT_EQ(cubit->state().status(), AuthStatus::unauthenticated);
    ASSERT_EQ(banners().size(), 1);
    EXPECT_EQ(banners()[0]->message(), "Lütfen kullanıcı adı ve şifre giriniz.");
    // Orange for a missing entry; a failed sign-in shows the red 0xFFD32F2F instead.
    EXPECT_EQ(banners()[0]->color(), QColor(0xFFEF6C00));
    EXPECT_EQ(view->editor(Field::password)->text(), "   ") << "the field keeps what was typed";
}

// The darkest pixel of a widget as drawn: how strongly its icon or text shows.
int darkest(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    // Lightness runs from 0 for black to 255 for white, so a faded icon gives a larger result, and
    // a widget without pixels gives 255.
    int least = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            least = std::min(least, image.pixelColor(x, y).lightness());
        }
    }
    return least;
}

// Takes the colours of the form before the click, compares them while the request is under way,
// and then waits for the refusal.
TEST_F(LoginViewTest, ARefusedSignInShowsTheMessageInRedAndTheFormAgain) {
    open();
    const ThemeData theme = AppTheme::lightTheme();
    auto faceOf = [&] {
        QPushButton* b = button("loginButton");
        // Six pixels inside the left edge of the face, past the shadow margin and at half height,
        // where the face colour shows without the label.
        return b->grab().toImage().pixelColor(RaisedButton::shadowMargin().left() + 6, b->height() / 2);
    };
    auto fieldFill = [&] {
        // The frame around the editor is sampled, not the editor itself, at a spot near its top
        // right that is clear of the text.
        QWidget* box = view->editor(Field::userName)->parentWidget();
        return box->grab().toImage().pixelColor(box->width() - 60, 6);
    };
    QWidget* keyboardButton = view->findChild<QWidget*>("loginKeyboardButton");
    const int keyboardIconBefore = darkest(keyboardButton);
    EXPECT_EQ(faceOf(), theme.colors.primary);
    EXPECT_EQ(fieldFill(), theme.input.fillColor);

    signIn(" multi ", "wrong");
    // Read straight after the click, before waitForStatus() runs the event loop and lets the
    // answer in.
    EXPECT_EQ(cubit->state().status(), AuthStatus::loading);
    EXPECT_FALSE(button("loginButton")->isEnabled());
    EXPECT_FALSE(view->editor(Field::userName)->isEnabled());
    EXPECT_TRUE(view->findChild<QWidget*>("loginProgress")->isVisible());
    // The eye button is the exception: it stays usable while the sign-in runs.
    EXPECT_TRUE(view->findChild<QWidget*>("loginEyeButton")->isEnabled());
    // What cannot be touched looks so: the button grey (never a brighter blue), the fields and the keyboard
    // button faded.
    EXPECT_EQ(faceOf(), theme.elevatedButton.disabledBackground);
    EXPECT_EQ(fieldFill(), theme.input.disabledFillColor);
    // The margin of 40 lets only a clear fade pass, not a small difference in drawing.
    EXPECT_GT(darkest(keyboardButton), keyboardIconBefore + 40);
    save(*window, "login-card-loading.png");
    ASSERT_TRUE(waitForStatus(AuthStatus::error));
    ASSERT_EQ(banners().size(), 1);
    EXPECT_EQ(banners()[0]->color(), QColor(0xFFD32F2F));
    // The banner has to repeat the holder's message word for word, so the test does not depend on
    // the wording of the refusal.
    EXPECT_EQ(banners()[0]->message(), *cubit->state().errorMessage());
    EXPECT_TRUE(button("loginButton")->isEnabled());
    EXPECT_FALSE(view->findChild<QWidget*>("loginProgress")->isVisible());
}

// Nothing listens at the configured address: the operator reads which address and what to check.
TEST_F(LoginViewTest, AnUnreachableBackOfficeIsNamedInTheRedBanner) {
    const QString address = closedLoopbackAddress();
    // Replaces the services that SetUp connected. This comes before open(), because the view keeps
    // to the holder it was created with.
    connectTo(configFor(address));
    open();
    signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    ASSERT_TRUE(waitForStatus(AuthStatus::error));
    ASSERT_EQ(banners().size(), 1);
    EXPECT_EQ(banners()[0]->color(), QColor(0xFFD32F2F));
    // Only the part with the address and the cause, "connection refused" in Turkish, is compared;
    // the words around it are left open.
    EXPECT_TRUE(banners()[0]->message().contains(QStringLiteral("(%1): bağlantı reddedildi").arg(address)))
        << banners()[0]->message().toStdString();
    save(*window, QStringLiteral("login_network_error.png"));
}

// Counts the dialogs at four points: one on arrival, still one after the company and the branch
// were changed, none after the cancel button, and one again after the next sign-in.
TEST_F(LoginViewTest, TheChoiceOpensOncePerArrivalAndFollowsTheChosenCompany) {
    open();
    signIn("multi", "multi1234");
    ASSERT_TRUE(waitForStatus(AuthStatus::selectBranch));
    ASSERT_EQ(dialogs().size(), 1);
    BranchSelectionDialog* dialog = dialogs()[0];
    EXPECT_EQ(entries(dialog->companyList()), (QStringList{"Anadolu Market Ltd. Şti.", "Ege Toptan Gıda"}));
    EXPECT_EQ(entries(dialog->branchList()), (QStringList{"Çankaya Şubesi", "Keçiören Şubesi"}));
    EXPECT_EQ(dialog->branchList()->currentIndex(), 0);
    save(*window, "login-branch-dialog.png");

    // Another company: its branches (none) in the same dialog; back again: its first branch chosen.
    dialog->companyList()->activated(1);
    EXPECT_EQ(cubit->state().selectedFirma()->id(), 3);
    EXPECT_EQ(dialog->branchList()->count(), 0);
    // The branch chosen for the first company must not be carried over to a company that has none.
    EXPECT_FALSE(cubit->state().selectedSube());
    dialog->companyList()->activated(0);
    dialog->branchList()->activated(1);
    // Emitting activated() only reports a choice and does not move the list itself, so the new
    // current entry shows that the dialog follows the holder's state.
    EXPECT_EQ(dialog->branchList()->currentText(), QStringLiteral("Keçiören Şubesi"));
    // Company and branch ids are separate: this 3 is the branch Keçiören Şubesi, the 3 further up
    // the company Ege Toptan Gıda.
    EXPECT_EQ(cubit->state().selectedSube()->id(), 3);
    EXPECT_EQ(dialogs().size(), 1) << "states that stay in the choice do not open it again";

    // A touch beside the dialog leaves it open; "İptal" only closes it.
    touch(button("branchDialogCancel"));
    // Lets work queued by the closing run before the dialogs are counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs().isEmpty());
    // Cancelling does not sign out or go back to the start, so the login button below is the way
    // to the choice again.
    EXPECT_EQ(cubit->state().status(), AuthStatus::selectBranch);

    touch(button("loginButton"));
    // The status was selectBranch before the touch as well, so this wait relies on the touch
    // having moved it to loading at once.
    ASSERT_TRUE(waitForStatus(AuthStatus::selectBranch));
    EXPECT_EQ(dialogs().size(), 1) << "signing in again offers the choice again";
}

// The company dialog draws itself whatever style sheet its window has: the raised button in the primary
// colour with its shadow, "İptal" as text on white, a shadow around the panel, and lists that open inside the
// window.
TEST_F(LoginViewTest, TheChoiceIsThemedWhateverTheWindowAroundIt) {
    // Without a style sheet on the window the dialog has nothing to inherit, so the colours
    // checked below must be its own.
    open(false);
    signIn("multi", "multi1234");
    ASSERT_TRUE(waitForStatus(AuthStatus::selectBranch));
    ASSERT_EQ(dialogs().size(), 1);
    BranchSelectionDialog* dialog = dialogs()[0];
    QCoreApplication::processEvents();
    const ThemeData theme = AppTheme::lightTheme();
    // One picture serves the button checks below; each spot is mapped from its button to the
    // dialog.
    const QImage panel = dialog->grab().toImage();
    auto pixelOf = [&](const char* name, QPoint at) {
        auto* part = dialog->findChild<QPushButton*>(QLatin1String(name));
        // Does not stop the test: a missing button is reported, and the invalid colour returned
        // for it then fails the comparison instead of a null pointer being used.
        EXPECT_NE(part, nullptr) << name;
        return part ? panel.pixelColor(part->mapTo(dialog, at)) : QColor();
    };
    auto* confirm = dialog->findChild<QPushButton*>("branchDialogConfirm");
    ASSERT_NE(confirm, nullptr);
    // The button's rectangle includes room for the shadow. The face is what remains without it,
    // and the samples are placed from its edges: 8 pixels inside for the colour, 2 below for the
    // shadow.
    const QRect face = confirm->rect().marginsRemoved(RaisedButton::shadowMargin());
    EXPECT_EQ(pixelOf("branchDialogConfirm", QPoint(face.left() + 8, face.center().y())),
              theme.colors.primary);
    // Plain white has a lightness of 255, so a value under 250 means that something was drawn
    // there.
    EXPECT_LT(pixelOf("branchDialogConfirm", QPoint(face.center().x(), face.bottom() + 2)).lightness(), 250)
        << "a shadow under the raised button";
    EXPECT_EQ(pixelOf("branchDialogCancel", QPoint(8, confirm->height() / 2)), QColor(Qt::white));

    const QImage screen = window->grab().toImage();
    // A spot 3 pixels below the middle of the panel's lower edge. It is compared with one in the
    // window's corner, since both lie on the same backdrop and differ only by the shadow.
    const QPoint underPanel = dialog->geometry().bottomLeft() + QPoint(dialog->width() / 2, 3);
    EXPECT_LT(screen.pixelColor(underPanel).lightness(), screen.pixelColor(5, 5).lightness())
        << "the panel casts a shadow on the backdrop";

    // The list opens as a menu inside the window, under the field; touching an entry chooses it.
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    auto* companies = qobject_cast<DropDownField*>(dialog->companyList());
    ASSERT_NE(companies, nullptr);
    touch(companies);
    ASSERT_NE(companies->menu(), nullptr);
    DropDownMenu* menu = companies->menu();
    EXPECT_FALSE(menu->isWindow());
    EXPECT_EQ(menu->window(), window.get());
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore) << "no popup window";
    // Both edges are mapped to the window first, so that they can be compared: the menu may not
    // begin above the lower edge of its field.
    EXPECT_GE(menu->mapTo(window.get(), QPoint()).y(),
              companies->mapTo(window.get(), QPoint(0, companies->height())).y());
    const QList<QPushButton*> items = menu->findChildren<QPushButton*>("dropDownItem");
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), QStringLiteral("Ege Toptan Gıda"));
    save(*window, "login-branch-dialog-list.png");
    touch(items[1]);
    QCoreApplication::processEvents();
    EXPECT_EQ(cubit->state().selectedFirma()->id(), 3);
    EXPECT_EQ(companies->currentIndex(), 1);
    // The field has let go of its menu, so the menu and items pointers must not be used from here
    // on.
    EXPECT_EQ(companies->menu(), nullptr);
    EXPECT_EQ(dialogs().size(), 1);
}

TEST_F(LoginViewTest, TheSetupViewRunsWithoutAValueUntilTheFirstReport) {
    // Stands alone, without the sign-in view or a holder; the states are made by hand and passed
    // to showState().
    SetupProgressView setup;
    setup.resize(1280, 800);
    setup.setStyleSheet(AppTheme::styleSheet(AppTheme::lightTheme()));
    const FirmalarModel company(2, QStringLiteral("Anadolu Market Ltd. Şti."),
                                std::vector<SubeModel>{SubeModel(2, QStringLiteral("Çankaya"), {})});
    AuthState state = AuthState().copyWith({.status = AuthStatus::initialSetup,
                                            .selectedFirma = company,
                                            .selectedSube = company.sube()->front(),
                                            .setupProgress = 0.0});
    setup.showState(state);
    // Qt draws a bar whose minimum and maximum are both 0 as a moving one.
    EXPECT_EQ(setup.progressBar()->maximum(), 0) << "a running bar without a value";
    EXPECT_EQ(setup.findChild<QLabel*>("setupStatus")->text(), "Lütfen bekleyiniz, veriler hazırlanıyor...");
    EXPECT_EQ(setup.findChild<QLabel*>("setupCompany")->toolTip(), "Anadolu Market Ltd. Şti. • Çankaya");

    // Only the text and the progress change; status, company and branch are carried over from the
    // first state.
    state = state.copyWith(
        {.setupProgressText = QStringLiteral("Ürünler indiriliyor... (200/320)"), .setupProgress = 0.4});
    setup.showState(state);
    EXPECT_EQ(setup.progressBar()->maximum(), SetupProgressView::kSteps);
    // Multiplying first keeps this in whole numbers: kSteps * (4 / 10) would be 0.
    EXPECT_EQ(setup.progressBar()->value(), SetupProgressView::kSteps * 4 / 10);
    EXPECT_EQ(setup.findChild<QLabel*>("setupStatus")->text(), "Ürünler indiriliyor... (200/320)");
    save(setup, "login-setup.png");
}

// Runs the whole way from one touch, through the download, to the signed-in status.
TEST_F(LoginViewTest, RememberedCredentialsSignInAtOnceAndTheSetupViewFollowsTheDownload) {
    ASSERT_TRUE(awaitTask(cache->saveCredentials("demo", "demo1234")));
    open();
    bool setupShown = false;
    // The setup view is on screen only during part of the wait, so its visibility is noted as
    // states arrive; checking afterwards would be too late.
    cubit->listen(view, [&](const AuthState& state) {
        if (state.status() == AuthStatus::initialSetup) {
            // One sighting is enough: once the flag is set, later states cannot clear it.
            setupShown = setupShown || view->findChild<SetupProgressView*>()->isVisible();
        }
    });
    touch(button("loginButton"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const AuthStatus s = cubit->state().status();
            // Either end stops the wait, so a failed sign-in is reported at once with its message
            // instead of using up the 60 seconds.
            return s == AuthStatus::authenticated || s == AuthStatus::error;
        },
        60000));
    EXPECT_EQ(cubit->state().status(), AuthStatus::authenticated)
        << cubit->state().errorMessage().value_or("").toStdString();
    EXPECT_TRUE(setupShown);
    EXPECT_TRUE(dialogs().isEmpty()) << "one company with one branch needs no choice";
}

// The back office refused the session while the kiosk screen was shown: the sign-in screen that follows says
// why on its card for as long as it stays (an unattended kiosk: a notice would be gone before anyone came).
TEST_F(LoginViewTest, ASessionTheBackOfficeRefusedIsExplainedOnTheCardUntilTheNextSignIn) {
    const QString why = QStringLiteral("Oturum sunucu tarafından reddedildi: Oturum geçersiz veya süresi "
                                       "dolmuş. Lütfen tekrar giriş yapın.");
    // Credentials, token, company and branch together make a stored session that needs no sign-in.
    ASSERT_TRUE(awaitTask(cache->saveCredentials(QStringLiteral("demo"), QStringLiteral("demo1234"))));
    ASSERT_TRUE(awaitTask(cache->saveToken(QStringLiteral("tok-1"))));
    ASSERT_TRUE(
        awaitTask(cache->saveFirmaAndSube(1, QStringLiteral("Tavrin Demo"), 1, QStringLiteral("Kadıköy"))));
    // SetUp made this check before anything was stored, so it is repeated to start from a
    // signed-in holder.
    cubit->checkAuthStatus();
    ASSERT_EQ(cubit->state().status(), AuthStatus::authenticated);
    // The refusal is given to the cache, not to the holder, which has to learn of it and move to
    // the error status by itself.
    ASSERT_TRUE(awaitTask(cache->endRefusedSession(why)));
    ASSERT_TRUE(waitForStatus(AuthStatus::error));

    open(); // as the screen gate makes it for the new status
    auto* line = view->findChild<QLabel*>(QStringLiteral("loginErrorLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), why);
    EXPECT_EQ(view->editor(Field::userName)->text(), QStringLiteral("demo")) << "the remembered user stays";
    save(*window, QStringLiteral("login_session_refused.png"));
    clock->advance(std::chrono::seconds(5)); // notices would be gone by now
    EXPECT_TRUE(line->isVisible());

    // The remembered credentials are already in the form, so one touch is a complete sign-in.
    touch(button(QStringLiteral("loginButton")));
    // The line goes with the touch itself, before any answer has come.
    EXPECT_FALSE(line->isVisible());
    ASSERT_TRUE(waitForStatus(AuthStatus::authenticated));
    // The stored reason has to be gone as well, not just the line on the card.
    EXPECT_FALSE(cache->getSessionRefusal());
}

} // namespace
} // namespace tavrin::test
