/*
 * Checks how AuthGate swaps the sign-in screen and the kiosk screen as the authentication status
 * changes. Where a whole TavrinApp is built, the session stored in the process-wide CacheManager
 * decides the first screen, so it has to be written before the holders are created. Where the gate
 * alone matters, AuthStates pushes statuses into it directly. The screens come from factories
 * given by the tests, and their counters and recorded pointers show when a screen is built and
 * which scanner holder it gets.
 */
#include "AwaitTask.h"
#include "ManualScheduler.h"
#include "app/features/auth/view/LoginView.h"
#include "app/features/scanner/view/ScannerView.h"
#include "app/main/AppStateHolders.h"
#include "app/main/AuthGate.h"
#include "app/main/TavrinApp.h"
#include "app/theme/FontLoader.h"
#include "core/cache/CacheManager.h"
#include "core/features/auth/AuthCubit.h"
#include "core/features/scanner/ScannerCubit.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

// Sign-in states published at will, for the gate alone.
class AuthStates final : public Cubit<AuthState> {
public:
    AuthStates()
        : Cubit<AuthState>(AuthState::signedOut()) {}
    // Only the status changes; the other values stay as signedOut() set them.
    void move(AuthStatus status) { publish(state().copyWith({.status = status})); }
};

// The process-wide preferences the root application's holders read, emptied around each test.
class AuthGateTest : public ::testing::Test {
protected:
    // init() is awaited before deleteAll(), so the wipe works on an initialised cache. Without the
    // wipe, a session left by another test would open the kiosk in a test that expects the sign-in
    // screen.
    void SetUp() override {
        FontLoader::loadEmbeddedFonts();
        awaitTask(CacheManager::instance().init());
        ASSERT_TRUE(awaitTask(CacheManager::instance().deleteAll()));
    }
    void TearDown() override { awaitTask(CacheManager::instance().deleteAll()); }

    // Writes both parts of a session, token and company; only the company name varies, so tests
    // can tell two sessions apart. A failed ASSERT returns from this helper alone, and the calling
    // test goes on.
    static void storeSession(const QString& company) {
        ASSERT_TRUE(awaitTask(CacheManager::instance().saveToken("t")));
        ASSERT_TRUE(awaitTask(CacheManager::instance().saveFirmaAndSube(1, company, {}, {})));
    }

    // A kiosk screen that records the holder it was given.
    TavrinApp::KioskFactory recordingKiosk() {
        return [this](AppStateHolders& holders) {
            // Asking for scanner() is what brings that holder into being, so it happens here and
            // not while the sign-in screen shows.
            kioskHolders.push_back(&holders.scanner());
            auto* screen = new QWidget;
            screen->setObjectName(QStringLiteral("kiosk"));
            return screen;
        };
    }
    // Precondition: the application's home widget is an AuthGate.
    static AuthGate& gateOf(const TavrinApp& app) { return *qobject_cast<AuthGate*>(app.home()); }

    ScopedManualScheduler clock;
    std::vector<ScannerCubit*> kioskHolders;
};

TEST_F(AuthGateTest, AStoredCompleteSessionOpensTheKioskFirstAndNoSessionTheSignIn) {
    {
        TavrinApp app(std::make_unique<AppStateHolders>(), recordingKiosk());
        EXPECT_FALSE(gateOf(app).showsKiosk());
        EXPECT_NE(qobject_cast<LoginView*>(gateOf(app).screen()), nullptr);
        EXPECT_FALSE(app.holders().hasScanner()) << "the kiosk's holder waits for the kiosk screen";
    }
    storeSession("Firma");
    // No event loop runs between this line and the checks, so the gate must have chosen the kiosk
    // while it was being built.
    TavrinApp app(std::make_unique<AppStateHolders>(), recordingKiosk());
    EXPECT_TRUE(gateOf(app).showsKiosk());
    EXPECT_EQ(gateOf(app).screen()->objectName(), "kiosk");
    EXPECT_TRUE(app.findChildren<LoginView*>().isEmpty()) << "no sign-in screen on the way";
    ASSERT_EQ(kioskHolders.size(), 1u);
    EXPECT_EQ(kioskHolders[0], &app.holders().scanner());
}

TEST_F(AuthGateTest, EveryStatusButAuthenticatedKeepsTheSignInScreen) {
    AuthStates auth;
    int signInScreens = 0;
    int kioskScreens = 0;
    // The comma expressions count each factory call and then return the new widget.
    AuthGate gate(
        auth, [&] { return ++signInScreens, new QWidget; }, [&] { return ++kioskScreens, new QWidget; });
    QWidget* signIn = gate.screen();
    // "error" comes twice, after loading and after initialSetup, so the sign-in screen has to
    // survive it from different previous statuses.
    for (AuthStatus status : {AuthStatus::loading, AuthStatus::error, AuthStatus::selectBranch,
                              AuthStatus::initialSetup, AuthStatus::error, AuthStatus::unauthenticated}) {
        auth.move(status);
        EXPECT_FALSE(gate.showsKiosk()) << int(status);
        EXPECT_EQ(gate.screen(), signIn) << "the same sign-in screen stays";
    }
    auth.move(AuthStatus::authenticated);
    EXPECT_TRUE(gate.showsKiosk());
    // One call each: the six statuses above built no second sign-in screen, and the kiosk was
    // built only for the last move.
    EXPECT_EQ(signInScreens, 1);
    EXPECT_EQ(kioskScreens, 1);
}

TEST_F(AuthGateTest, SigningOutAndInAgainGivesANewKioskScreenThatInitsTheSameHolder) {
    storeSession("Birinci Mağaza");
    // Declared before the gate, so the holders outlive the ScannerView that uses their scanner.
    AppStateHolders holders;
    AuthStates auth;
    // Moved before the gate exists, so its first screen is already the kiosk.
    auth.move(AuthStatus::authenticated);
    AuthGate gate(
        auth, [] { return new QWidget; }, [&] { return new ScannerView(holders.scanner()); });
    ScannerCubit& scanner = holders.scanner();
    // A QPointer turns null when its widget is destroyed, which lets the check below see the
    // deletion.
    QPointer<QWidget> firstKiosk = gate.screen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanner.state().firmaName() == "Birinci Mağaza"; }, 10000));

    auth.move(AuthStatus::unauthenticated);
    EXPECT_FALSE(gate.showsKiosk());
    // A widget passed to deleteLater() dies only when its DeferredDelete event is delivered. No
    // event loop runs here, so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstKiosk.isNull()) << "no page stack: the kiosk screen is gone";

    storeSession("İkinci Mağaza");
    auth.move(AuthStatus::authenticated);
    ASSERT_TRUE(gate.showsKiosk());
    EXPECT_NE(gate.screen(), firstKiosk.data());
    EXPECT_EQ(&holders.scanner(), &scanner);
    // The shared holder still carried "Birinci Mağaza" from the first screen, so the new name can
    // only come from reading the stored session again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanner.state().firmaName() == "İkinci Mağaza"; }, 10000))
        << "the new kiosk screen ran init again";
}

} // namespace
} // namespace tavrin::test
