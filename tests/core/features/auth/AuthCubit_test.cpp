/*
 * Drives the sign-in state holder through login, company choice, first download, logout and reset
 * against a back office running inside the test process. startServer writes a catalogue for the
 * chosen companies and starts the server; useServerAt then rebuilds the services and the cubit
 * over the same preferences and database, so stored data survives a change of server. Published
 * states collect in seen, while the tests also read the preferences, the product count and the
 * server's request log. Because the services hold references to each other and to the preferences,
 * they are destroyed from the cubit downwards.
 */
#include "AwaitTask.h"
#include "BackofficeServer.h"
#include "BackofficeState.h"
#include "SyncServices.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/database/Executor.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/ProductImageLoader.h"
#include "core/services/SyncService.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrin::test {
namespace {

using Json = nlohmann::ordered_json;

// A terminal with its own preferences, database and clock, signing in against the development back office
// whose "demo" user may work for the companies a test chooses.
class AuthCubitTest : public ::testing::Test, protected SyncServices {
protected:
    // The services are not built here, because they need a server address: a test calls
    // startServer or useServerAt before it touches the cubit.
    void SetUp() override {
        cache = std::make_unique<CacheManager>(home.filePath("prefs"));
        awaitTask(cache->init());
        openDatabase(home.filePath("tavrin.db"));
    }
    // The services go before the preferences and the folder they use.
    void TearDown() override {
        // The cubit was built on auth, the database and sync, and auth on base, so each goes
        // before what it refers to.
        cubit.reset();
        auth.reset();
        closeServices();
    }

    // Can be called again within a test: server and services are replaced, while preferences,
    // database and seen stay. A failed ASSERT only leaves this method, not the test that called
    // it.
    void startServer(std::vector<int> demoCompanies) {
        QFile sample(BackofficeServer::defaultCatalogPath());
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        Json catalog = Json::parse(sample.readAll().toStdString());
        // The first user in the sample is the "demo" account the tests sign in with. An empty list
        // gives an account without a company.
        catalog["users"][0]["firmalar"] = demoCompanies;
        const QString path = home.filePath("catalog.json");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(catalog.dump()));
        // Closed before loading, so that buffered bytes are in the file when the server reads it.
        out.close();
        server = std::make_unique<BackofficeServer>();
        server->loadCatalog(path, QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR "/storage"));
        // Port 0 lets the system pick a free port; a returned 0 means that listening failed.
        ASSERT_NE(server->listenOnLoopback(0), 0);
        useServerAt(server->baseUrl().toString());
    }

    // The old objects go in reverse order of their dependence before wireServices makes new ones.
    // The new cubit starts without a status or selection of its own, and takes up a stored session
    // only when checkAuthStatus is called.
    void useServerAt(const QString& url) {
        cubit.reset();
        sync.reset();
        auth.reset();
        wireServices(*cache, DeploymentConfig{url, url, "0", {}});
        // Connect and receive limits, in that order, kept short so that a silent server fails a
        // test quickly.
        base->setTimeoutsForTesting(std::chrono::seconds(5), std::chrono::seconds(10));
        auth = std::make_unique<AuthService>(*base, *cache, [] { return DeviceInfo{"dev-1", "Kasa 1"}; });
        cubit = std::make_unique<AuthCubit>(*auth, *cache, *db, *sync);
        // The listener is told of changes, not of the state at the moment it subscribes, so
        // seen[0] is the first transition.
        cubit->listen([this](const AuthState& s) { seen.push_back(s); });
    }

    qint64 productCount() {
        auto counting = db->getTotalProductsCount();
        return awaitTask(std::move(counting));
    }

    // The folder is declared first, so it is destroyed after the preferences. The database and
    // sync belong to the SyncServices base, whose destructor runs after all these members; this is
    // why TearDown closes them explicitly.
    QTemporaryDir home;
    std::unique_ptr<BackofficeServer> server;
    std::unique_ptr<CacheManager> cache;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<AuthCubit> cubit;
    // Grows over the whole test and is not cleared when the services are rebuilt.
    std::vector<AuthState> seen;
};

// A field left out of the change keeps its value, except errorMessage, which is dropped, so an old
// error cannot stick to a later state.
TEST_F(AuthCubitTest, CopyWithAlwaysTakesTheErrorMessageAndKeepsTheRest) {
    const AuthState failed =
        AuthState().copyWith({.status = AuthStatus::error, .errorMessage = "x", .setupProgress = 0.4});
    const AuthState next = failed.copyWith({.isOfflineReady = true});
    EXPECT_EQ(next.status(), AuthStatus::error);
    EXPECT_FALSE(next.errorMessage());
    EXPECT_DOUBLE_EQ(next.setupProgress(), 0.4);
    EXPECT_TRUE(next.isOfflineReady());
    const AuthState chosen = next.copyWith({.selectedSube = SubeModel(1, "A", {})});
    EXPECT_TRUE(chosen.copyWith({}).selectedSube());
    // The field is an optional inside an optional: leaving it out keeps the branch, while a
    // present but empty one clears it.
    EXPECT_FALSE(chosen.copyWith({.selectedSube = std::optional<SubeModel>()}).selectedSube());
    EXPECT_EQ(AuthState::signedOut().status(), AuthStatus::unauthenticated);
}

// Four calls give two published states, because a state equal to the current one is dropped. With
// nothing stored, checkAuthStatus settles on unauthenticated.
TEST_F(AuthCubitTest, ATransitionThatChangesNothingIsNotPublishedAgain) {
    useServerAt(QStringLiteral("http://127.0.0.1:9"));
    const SubeModel branch(1, "A", {});
    cubit->selectSube(branch);
    cubit->selectSube(branch);
    cubit->checkAuthStatus();
    cubit->checkAuthStatus();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].selectedSube(), branch);
    EXPECT_EQ(seen[1].status(), AuthStatus::unauthenticated);
}

// The status is read as soon as checkAuthStatus returns, so it rests on the preferences. Token and
// company are both needed, a branch is not, and the terminal counts as ready offline although this
// test has downloaded nothing.
TEST_F(AuthCubitTest, StoredSessionDecidesTheStartingStatus) {
    startServer({1});
    cubit->checkAuthStatus();
    EXPECT_EQ(cubit->state().status(), AuthStatus::unauthenticated);
    awaitTask(cache->saveToken("t"));
    cubit->checkAuthStatus();
    EXPECT_EQ(cubit->state().status(), AuthStatus::unauthenticated) << "token without a company";
    awaitTask(cache->saveFirmaAndSube(1, "F", {}, {}));
    cubit->checkAuthStatus();
    EXPECT_EQ(cubit->state().status(), AuthStatus::authenticated);
    EXPECT_TRUE(cubit->state().isOfflineReady());
}

// With a single company that has no branches there is nothing to choose, so login goes straight on
// to the first download.
TEST_F(AuthCubitTest, OneCompanyWithoutBranchesSetsUpAtOnceAndLeavesTheStoredBranch) {
    startServer({3});
    // Leftovers of another company: the new sign-in must replace company 9 by 3, yet branch 5
    // stays stored although no branch is selected.
    awaitTask(cache->saveFirmaAndSube(9, "Eski", 5, "Eski Şube"));
    // The limit is a minute because this login includes the whole download.
    awaitTask(cubit->login("demo", "demo1234"), 60000);

    const AuthState& done = cubit->state();
    ASSERT_EQ(done.status(), AuthStatus::authenticated) << done.errorMessage().value_or("").toStdString();
    EXPECT_TRUE(done.isOfflineReady());
    EXPECT_EQ(done.selectedFirma()->id(), 3);
    EXPECT_FALSE(done.selectedSube());
    EXPECT_EQ(cache->getFirmaId(), 3);
    EXPECT_EQ(cache->getSubeId(), 5);

    // Four states are the least for the checks below: loading, the start of the setup, the
    // finished download and, last, authenticated.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].status(), AuthStatus::loading);
    EXPECT_EQ(seen[1].status(), AuthStatus::initialSetup);
    EXPECT_EQ(seen[1].setupProgressText(), "İlk kurulum başlatılıyor...");
    EXPECT_DOUBLE_EQ(seen[1].setupProgress(), 0.05);
    EXPECT_EQ(seen[seen.size() - 2].setupProgressText(), "Senkronizasyon tamamlandı!");
    EXPECT_DOUBLE_EQ(seen[seen.size() - 2].setupProgress(), 1.0);
}

// More than one company, or one company with several branches, stops the login at the selection.
// The first company and its first branch are chosen beforehand, and no product is downloaded until
// the choice is confirmed.
TEST_F(AuthCubitTest, SeveralChoicesAskForASelection) {
    struct Case {
        const char* name;
        std::vector<int> companies;
        size_t firms;
        std::optional<qint64> firstBranch;
    } cases[] = {{"one company with two branches", {2}, 1, 2}, {"two companies", {2, 3}, 2, 2}};
    // The cases share preferences and database, and the steps after the loop go on from the last
    // one, with companies 2 and 3 on offer.
    for (const Case& c : cases) {
        startServer(c.companies);
        awaitTask(cubit->login("demo", "demo1234"));
        const AuthState& s = cubit->state();
        ASSERT_EQ(s.status(), AuthStatus::selectBranch) << c.name;
        EXPECT_EQ(s.firms().size(), c.firms) << c.name;
        EXPECT_EQ(s.selectedFirma()->id(), c.companies[0]) << c.name;
        EXPECT_EQ(s.selectedSube()->id(), c.firstBranch) << c.name;
        EXPECT_EQ(productCount(), 0) << c.name;
    }
    // The second company has no branch: choosing it clears the branch choice.
    cubit->selectFirma(cubit->state().firms()[1]);
    EXPECT_EQ(cubit->state().status(), AuthStatus::selectBranch);
    EXPECT_FALSE(cubit->state().selectedSube());
    // Going back to the first company comes before choosing its branch, since changing the company
    // resets that choice. Entry 1 is the second branch, with id 3, so the result differs from the
    // preselected 2.
    cubit->selectFirma(cubit->state().firms()[0]);
    cubit->selectSube(cubit->state().firms()[0].sube()->at(1));
    awaitTask(cubit->confirmSelection(), 60000);
    EXPECT_EQ(cubit->state().status(), AuthStatus::authenticated);
    EXPECT_EQ(cache->getSubeId(), 3);
    EXPECT_EQ(cache->getSubeName(), "Keçiören Şubesi");
    EXPECT_GT(productCount(), 0);
}

// The failures come in the order a login meets them: wrong password, refused pre-login, failed
// download. The same cubit is used again after each, so an error does not block the next attempt.
TEST_F(AuthCubitTest, FailuresEndInErrorWithTheirMessage) {
    startServer({1});
    ::testing::internal::CaptureStderr();
    awaitTask(cubit->login("demo", "yanlış"));
    EXPECT_EQ(cubit->state().status(), AuthStatus::error);
    EXPECT_EQ(cubit->state().errorMessage(), "Kullanıcı adı veya şifre hatalı.");

    // A refused pre-login reaches the operator with the server's own message.
    FaultRule preLoginRefused;
    preLoginRefused.path = "op-Users/prelogin";
    preLoginRefused.action = FaultAction::Status;
    preLoginRefused.status = 403;
    preLoginRefused.body = R"({"message":"Bu cihazdan giriş yetkiniz yok."})";
    server->state().faults.add(preLoginRefused);
    awaitTask(cubit->login("demo", "demo1234"));
    EXPECT_EQ(cubit->state().status(), AuthStatus::error);
    EXPECT_EQ(cubit->state().errorMessage(), "Bu cihazdan giriş yetkiniz yok.");

    // The 403 rule is not removed, yet this login gets past the pre-login: the rule was used up by
    // the request it answered. The failure now comes after token and company have been stored.
    FaultRule refused;
    refused.path = "op-Product/listProduct";
    refused.action = FaultAction::Status;
    refused.status = 500;
    server->state().faults.add(refused);
    awaitTask(cubit->login("demo", "demo1234"));
    EXPECT_EQ(cubit->state().status(), AuthStatus::error);
    // Each layer puts its own words in front: the setup, then the synchronization, then the text
    // of the exception.
    EXPECT_EQ(cubit->state().errorMessage(),
              "İlk kurulum tamamlanamadı: Senkronizasyon sırasında hata oluştu: "
              "Exception: Internal Server Error");
    EXPECT_TRUE(cache->isLoggedIn()) << "token and company stay stored";

    // A cubit without a selection refuses to confirm even though the preferences still hold a
    // company: it goes by its own state.
    AuthCubit fresh(*auth, *cache, *db, *sync);
    awaitTask(fresh.confirmSelection());
    EXPECT_EQ(fresh.state().status(), AuthStatus::error);
    EXPECT_EQ(fresh.state().errorMessage(), "Lütfen bir firma seçiniz.");

    // A new server also means no fault rules, so what fails here is the empty company list alone.
    startServer({});
    awaitTask(cubit->login("demo", "demo1234"));
    EXPECT_EQ(cubit->state().errorMessage(), "Kullanıcıya atanmış firma bulunamadı.");
    ::testing::internal::GetCapturedStderr();
}

TEST_F(AuthCubitTest, ResetNeedsTheServerUnlessForcedLocal) {
    startServer({1});
    awaitTask(cubit->login("demo", "demo1234"), 60000);
    ASSERT_EQ(cubit->state().status(), AuthStatus::authenticated);
    ASSERT_GT(productCount(), 0);

    // Listening and closing again yields a port that was free a moment ago, so connections to it
    // are refused at once instead of running into a time limit.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    useServerAt(unreachable);
    // The rebuilt cubit has to read the stored session first, or the check after the failed reset
    // could not tell a kept session from a fresh start.
    cubit->checkAuthStatus();

    ::testing::internal::CaptureStderr();
    // When the server cannot be reached the reset gives up before removing anything: products,
    // token and status are as before.
    EXPECT_FALSE(awaitTask(cubit->resetUserAndData()));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[AuthCubit] resetUser API çağrısı başarısız: "), std::string::npos) << log;
    EXPECT_GT(productCount(), 0);
    EXPECT_TRUE(cache->isLoggedIn());
    EXPECT_EQ(cubit->state().status(), AuthStatus::authenticated);

    // With true the local wipe no longer depends on the server. Comparing the whole state with
    // signedOut also shows that no error or selection is left.
    EXPECT_TRUE(awaitTask(cubit->resetUserAndData(true)));
    EXPECT_EQ(productCount(), 0);
    EXPECT_FALSE(cache->isLoggedIn());
    EXPECT_FALSE(cache->getSavedUsername());
    EXPECT_EQ(cubit->state(), AuthState::signedOut());
}

// Logout ends the session but keeps the user name and the products for the next sign-in; a reset
// removes them as well.
TEST_F(AuthCubitTest, ServerResetWipesAndLogoutKeepsTheCredentials) {
    startServer({1});
    awaitTask(cubit->login("demo", "demo1234"), 60000);
    awaitTask(cubit->logout());
    EXPECT_EQ(cubit->state(), AuthState::signedOut());
    EXPECT_FALSE(cache->isLoggedIn());
    EXPECT_EQ(cache->getSavedUsername(), "demo");
    EXPECT_GT(productCount(), 0);

    awaitTask(cubit->login("demo", "demo1234"), 60000);
    const QUrl picture(server->baseUrl().toString() + QStringLiteral("/storage/items/cay.png"));
    // The picture is loaded first, so that its absence after the reset means something. The loader
    // is shared by the process and is not part of the rebuilt services.
    ASSERT_TRUE(awaitTask(ProductImageLoader::instance().load(picture)).has_value());
    EXPECT_TRUE(awaitTask(cubit->resetUserAndData()));
    EXPECT_EQ(productCount(), 0);
    EXPECT_FALSE(ProductImageLoader::instance().cached(picture).has_value()) << "the picture cache goes too";
    EXPECT_FALSE(cache->getSavedUsername());
    EXPECT_EQ(cubit->state().status(), AuthStatus::unauthenticated);
}

TEST_F(AuthCubitTest, SignOutDuringARunThatWaitsForAHungBackOfficeEndsBeforeTheServerAnswers) {
    startServer({1});
    awaitTask(cubit->login("demo", "demo1234"), 60000);
    ASSERT_EQ(cubit->state().status(), AuthStatus::authenticated);
    // With the fixture's 10 second limit the hung call would end by itself before the 30 second
    // answer, and the sign-out could look prompt without having stopped the run.
    base->setTimeoutsForTesting(BaseService::kConnectTimeout, BaseService::kReceiveTimeout); // the kiosk's
    server->state().changes.append(1, "3", "Stok", "Kart", "update"); // what the run would write
    constexpr int kHangMs = 30000;
    FaultRule hang;
    hang.path = "op-Sync/listSynchronization";
    hang.delayMs = kHangMs;
    server->state().faults.add(hang);
    // The moment the server answers, on the test's clock: started before the request, with the same delay.
    QObject scope;
    bool serverAnswered = false;
    // The timer is tied to scope, so if the test ends early it is cancelled and cannot write to a
    // variable that is gone.
    QTimer::singleShot(kHangMs, &scope, [&serverAnswered] { serverAnswered = true; });

    // Emptied so that the wait below sees a request of this run and not one left from the login.
    server->state().requestLog.clear();
    auto running = sync->syncAll();
    // The sign-out must come while the call is hanging, so the test waits until the request has
    // arrived. The run makes progress before anyone awaits its task.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server->state().requestLog.empty(); }, 10000));
    ASSERT_NE(server->state().requestLog.front().find("op-Sync/listSynchronization"), std::string::npos);
    // Twice the hang, so that a sign-out that does wait for the server fails at the check below
    // instead of at this limit.
    awaitTask(cubit->logout(), 2 * kHangMs);
    EXPECT_FALSE(serverAnswered) << "the sign-out waited for the hung call";
    EXPECT_EQ(cubit->state(), AuthState::signedOut());

    // The stopped run still finishes its task, with a result that says it was stopped.
    const SyncResult result = awaitTask(std::move(running));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.startsWith("Senkronizasyon durduruldu")) << result.message.toStdString();
    auto counting = db->run([](Executor& e) { return e.query("SELECT COUNT(*) AS n FROM sys_sync"); });
    EXPECT_EQ(dbValueToInteger(awaitTask(std::move(counting)).at(0).at("n")), 0) << "nothing written";
}

TEST_F(AuthCubitTest, ResetWhosePreferencesStayOnDiskSaysSo) {
    startServer({1});
    awaitTask(cubit->login("demo", "demo1234"), 60000);
    ASSERT_EQ(cubit->state().status(), AuthStatus::authenticated);
    // A preferences path that cannot be removed (a folder in its place, which stops root as well).
    ASSERT_TRUE(QFile::remove(home.filePath("prefs/preferences.json")));
    // The inner folder keeps the path from being empty, so removing it as a plain directory fails
    // too.
    ASSERT_TRUE(QDir().mkpath(home.filePath("prefs/preferences.json/in-the-way")));

    ::testing::internal::CaptureStderr();
    // The steps run in order: the server reset succeeds, the database is emptied, and only the
    // preferences fail. resetTerminal reports this as an outcome, while resetUserAndData turns it
    // into an exception.
    const ResetOutcome outcome = awaitTask(cubit->resetTerminal());
    EXPECT_THROW(awaitTask(cubit->resetUserAndData(true)), std::runtime_error) << "never claims success";
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(outcome.wiped());
    EXPECT_EQ(outcome.failure, ResetOutcome::Failure::preferences);
    EXPECT_TRUE(outcome.serverReset);
    EXPECT_EQ(outcome.message, "Yerel veritabanı temizlendi, ancak ayarlar ve oturum bilgileri silinemedi.");
    EXPECT_NE(log.find("[AuthCubit] resetUserAndData hata: Yerel veritabanı temizlendi, ancak"),
              std::string::npos)
        << log;
    EXPECT_EQ(productCount(), 0);
}

// A catalogue belongs to one company and branch: a sign-in for another one wipes it before the first download
// (the window's sign-in and tavrinctl's run this same holder); one for the same store keeps it.
TEST_F(AuthCubitTest, SigningInForAnotherStoreWipesTheCatalogueFirstAndForTheSameStoreKeepsIt) {
    // Both companies are offered, so each sign-in passes through the selection and can name its
    // store.
    startServer({1, 2});
    // The company is selected before its branch, because selecting a company sets the branch anew.
    // A failed ASSERT only leaves the lambda, so the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const auto signInTo = [this](qint64 company, qint64 branch) {
        awaitTask(cubit->login("demo", "demo1234"), 60000);
        ASSERT_EQ(cubit->state().status(), AuthStatus::selectBranch);
        // A copy: every selection publishes a new snapshot, and the old one's list goes with it.
        const std::vector<FirmalarModel> firms = cubit->state().firms();
        for (const FirmalarModel& firm : firms) {
            if (firm.id() == company) {
                cubit->selectFirma(firm);
                for (const SubeModel& sube : firm.sube().value_or(std::vector<SubeModel>{})) {
                    if (sube.id() == branch) {
                        cubit->selectSube(sube);
                    }
                }
            }
        }
        awaitTask(cubit->confirmSelection(), 60000);
        ASSERT_EQ(cubit->state().status(), AuthStatus::authenticated);
        ASSERT_EQ(cache->getFirmaId(), company);
    };
    // A missing product becomes a word instead of an empty optional, so one comparison covers both
    // price and absence.
    const auto shown = [this](const QString& code) {
        const auto found = awaitTask(db->searchByBarcode(code));
        return found ? found->formattedPrice() : QStringLiteral("bulunamadı");
    };
    const auto keepOnlyHere = [this] {
        // A product the back office never sends: a download writes over the others, only a wipe removes it.
        awaitTask(db->run([](Executor& e) {
            e.execute("INSERT INTO sys_items (vexa_id, name, firmaid, barkod, sales_price, fiyatkur) "
                      "VALUES (999999, 'Yerel', 1, '2000000000001', '1,00', 'TRY')");
        }));
    };

    ASSERT_NO_FATAL_FAILURE(signInTo(1, 1));
    EXPECT_EQ(shown("8690010000040"), QStringLiteral("20.25 ₺"));
    keepOnlyHere();
    awaitTask(cubit->logout());
    ASSERT_NO_FATAL_FAILURE(signInTo(1, 1));
    // The row written by hand survived logout and a second download, so nothing was wiped in
    // between.
    EXPECT_NE(shown("2000000000001"), QStringLiteral("bulunamadı")) << "the same store keeps its catalogue";

    awaitTask(cubit->logout());
    ASSERT_NO_FATAL_FAILURE(signInTo(2, 2));
    EXPECT_EQ(shown("8690010000040"), QStringLiteral("bulunamadı")) << "company 1's product in company 2";
    EXPECT_EQ(shown("2000000000001"), QStringLiteral("bulunamadı"));
    // An exact count: products left over from company 1 would raise it above 40.
    EXPECT_EQ(productCount(), 40);
    // Parameters of the other company must go too. In SQL a NULL company does not match "<> 2", so
    // rows without one are not counted.
    EXPECT_EQ(awaitTask(db->run([](Executor& e) {
                  return e.query("SELECT id FROM sys_parametreler WHERE firmaid <> 2").size();
              })),
              0u);

    // Another branch of the same company is another store too.
    keepOnlyHere();
    awaitTask(cubit->logout());
    // Company 2 stays and only the branch changes from 2 to 3, so the wipe has to compare both.
    ASSERT_NO_FATAL_FAILURE(signInTo(2, 3));
    EXPECT_EQ(shown("2000000000001"), QStringLiteral("bulunamadı"));
    EXPECT_EQ(productCount(), 40);
}

// The window follows the preferences that another process (the operator command line) changes: its session
// ended there signs it out; a session stored there while it is signed out signs it in.
TEST_F(AuthCubitTest, FollowsWhatAnotherProcessDoesToTheStoredSession) {
    startServer({1});
    awaitTask(cubit->login("demo", "demo1234"), 60000);
    ASSERT_EQ(cubit->state().status(), AuthStatus::authenticated);
    // Started so that the later check that periodic runs have ended has something to stop.
    sync->startPeriodicSync({});

    // A second store on the same folder plays the other process: it changes the file, and cache
    // keeps its old values until it reloads.
    CacheManager commandLine(home.filePath("prefs"));
    awaitTask(commandLine.init());
    ASSERT_TRUE(awaitTask(commandLine.deleteAll()));
    EXPECT_TRUE(awaitTask(cache->reloadFromDisk()));
    // The cubit may react through the event loop after the reload, so the status is waited for
    // instead of read at once.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return cubit->state().status() == AuthStatus::unauthenticated; }, 5000));
    // A session ended elsewhere is an ordinary sign-out, not an error to show.
    EXPECT_FALSE(cubit->state().errorMessage());
    EXPECT_FALSE(sync->isPeriodicSyncActive()) << "no periodic runs without a session";

    ASSERT_TRUE(awaitTask(commandLine.saveToken("tok-elsewhere")));
    // The token alone would leave the terminal signed out; the company completes the session.
    ASSERT_TRUE(
        awaitTask(commandLine.saveFirmaAndSube(2, QStringLiteral("Anadolu"), 2, QStringLiteral("Çankaya"))));
    EXPECT_TRUE(awaitTask(cache->reloadFromDisk()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cubit->state().status() == AuthStatus::authenticated; }, 5000));
    EXPECT_EQ(cache->getFirmaId(), 2);
}

// A preferences file that cannot be read (here a folder in its place: opening works, reading fails) is
// neither a signed-out terminal nor an empty store: the sign-in screen says so, and the stored session is
// taken up once the file reads again.
TEST_F(AuthCubitTest, UnreadablePreferencesAreSaidAndTheSessionFollowsOnceTheyRead) {
    // A complete session is stored first, so an error status later cannot be mistaken for a
    // terminal that was never signed in.
    startServer({1});
    ASSERT_TRUE(awaitTask(cache->saveToken("t")));
    ASSERT_TRUE(awaitTask(cache->saveFirmaAndSube(1, "F", {}, {})));
    const QString file = home.filePath("prefs/preferences.json");
    ASSERT_TRUE(QFile::rename(file, file + ".away"));
    ASSERT_TRUE(QDir().mkdir(file));
    // Everything built on the old preferences goes before they are replaced, or it would refer to
    // a destroyed object. The new store then meets the unreadable file in init, as it would at a
    // start of the program.
    cubit.reset();
    sync.reset();
    auth.reset();
    base.reset();
    cache = std::make_unique<CacheManager>(home.filePath("prefs"));
    EXPECT_FALSE(awaitTask(cache->init()));
    useServerAt(server->baseUrl().toString());
    cubit->checkAuthStatus();
    EXPECT_EQ(cubit->state().status(), AuthStatus::error);
    EXPECT_TRUE(cubit->state().errorMessage().value_or(QString()).startsWith("Kayıtlı ayarlar okunamadı"));

    // The folder has to go first, because QFile::rename refuses a target that already exists.
    ASSERT_TRUE(QDir().rmdir(file));
    ASSERT_TRUE(QFile::rename(file + ".away", file));
    EXPECT_TRUE(awaitTask(cache->reloadFromDisk()));
    // No login and no second checkAuthStatus: the reload alone takes the cubit from error to
    // authenticated.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cubit->state().status() == AuthStatus::authenticated; }, 5000));
}

} // namespace
} // namespace tavrin::test
