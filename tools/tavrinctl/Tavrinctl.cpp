/*
 * Runs one command: run takes its name off the arguments, loads the stored preferences and awaits
 * the matching handler, whose result is the exit code. Each handler first passes its arguments
 * through parse, which also answers --help, and then works with the shared cache, database or
 * synchronization service, or with an AuthCubit of its own. Results go to standard output and
 * failures go through fail to standard error, so a script can read the one without the other.
 */
#include "Tavrinctl.h"

#include "InterruptWatch.h"
#include "LookupJson.h"
#include "StatusJson.h"
#include "TerminalProgressBar.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/DatabaseManager.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/SyncService.h"
#include "core/utils/BuildVersion.h"
#include "core/utils/KioskLog.h"
#include "core/utils/RotatingLogFile.h"

#include <QCommandLineParser>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace tavrin {

namespace {

// Flushed after each call, so a program reading from a pipe sees the line before the command goes
// on.
void printLine(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// "company 2 Anadolu Market (branch 2 Çankaya, branch 3 Keçiören); company 3 Ege (no branch)".
QString offered(const std::vector<FirmalarModel>& firms) {
    QStringList companies;
    for (const FirmalarModel& firm : firms) {
        QStringList branches;
        // value_or returns the vector by value and the loop keeps that copy alive; a company
        // without a branch list is treated like one with an empty list.
        for (const SubeModel& branch : firm.sube().value_or(std::vector<SubeModel>{})) {
            branches << QStringLiteral("branch %1 %2")
                            .arg(branch.id().value_or(0))
                            .arg(branch.label().value_or(QString()));
        }
        // Name and branch list go in through a single arg call, so a "%1" inside a company name is
        // not taken for a placeholder.
        companies << QStringLiteral("company %1 %2 (%3)")
                         .arg(firm.id().value_or(0))
                         .arg(firm.name().value_or(QString()), branches.isEmpty()
                                                                   ? QStringLiteral("no branch")
                                                                   : branches.join(QStringLiteral(", ")));
    }
    return companies.join(QStringLiteral("; "));
}

// toLongLong gives 0 for text that is not a number, so ok decides. An empty text, which is what an
// option left out gives, also ends as nullopt.
std::optional<qint64> idOption(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// False when the preferences file could not be read (it is kept; CacheManager::loadFailure says why).
QCoro::Task<bool> loadPreferences() {
    CacheManager& cache = CacheManager::instance();
    // Preferences that are already in memory are used as they are, and init is not run again.
    if (cache.isLoaded()) {
        co_return true;
    }
    auto loading = cache.init();
    co_return co_await loading;
}

} // namespace

Tavrinctl::Tavrinctl(QStringList arguments)
    : m_arguments(std::move(arguments)) {}

QString Tavrinctl::usage() {
    return QStringLiteral(
        "Usage: tavrinctl <command> [options]\n"
        "Commands:\n"
        "  signin --user U --password - [--firm ID] [--branch ID]   sign the terminal in and download "
        "everything\n"
        "  sync [--full]                                            one synchronization run\n"
        "  lookup BARCODE...                                        one JSON line per barcode (null: not "
        "found)\n"
        "  status [--json]                                          session, product count, last "
        "synchronization\n"
        "  reset [--local]                                          wipe the terminal (with --local: without "
        "the "
        "server)\n"
        "  config                                                   every deployment setting, its value and "
        "where it came from\n"
        "  logs [--lines N]                                         the last lines of the kiosk's log (50)\n"
        "  --version                                                the version and the commit it was built "
        "from\n"
        "Each command takes --help. The back office comes from TAVRIN_API_URL or the deployment config "
        "file.");
}

// Returns 1 so that a handler can end with co_return fail(...). simplified() folds line breaks and
// runs of spaces, which keeps the reason on one line of the error output.
int Tavrinctl::fail(const QString& reason) {
    std::fprintf(stderr, "tavrinctl: %s\n", reason.simplified().toUtf8().constData());
    return 1;
}

// True means the command should go on. On false the caller returns *exitCode at once: 1 after a
// bad option, 0 after the help text. The caller must have added its own options before the call,
// as parsing happens here.
bool Tavrinctl::parse(QCommandLineParser& parser, const QString& command, const QStringList& args,
                      int* exitCode) {
    parser.addHelpOption();
    // The parser skips the first entry as the program name, so one is put in front or the first
    // real argument would be lost. parse() reports an error to the caller, whereas process() would
    // end the program.
    if (!parser.parse(QStringList{QStringLiteral("tavrinctl ") + command} + args)) {
        *exitCode = fail(parser.errorText());
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        printLine(parser.helpText());
        *exitCode = 0;
        return false;
    }
    return true;
}

QCoro::Task<int> Tavrinctl::run() {
    if (m_arguments.isEmpty() || m_arguments.front() == QLatin1String("--help") ||
        m_arguments.front() == QLatin1String("-h")) {
        // The usage text is printed in both cases; the exit code tells a missing command (2) from
        // help that was asked for (0).
        printLine(usage());
        co_return m_arguments.isEmpty() ? 2 : 0;
    }
    // Answered, like the general help, before the preferences are loaded, so both work even when
    // that file cannot be read. The --help of a single command comes after the loading.
    if (m_arguments.front() == QLatin1String("--version")) {
        printLine(QStringLiteral("tavrinctl %1").arg(QString::fromUtf8(buildVersion())));
        co_return 0;
    }
    // Taking the name off leaves only the command's own options and arguments in m_arguments.
    const QString command = m_arguments.takeFirst();
    auto loading = loadPreferences();
    if (!co_await loading) {
        // Without the stored session every command would act as if signed out, and could write that back.
        co_return fail(QStringLiteral("Tercihler okunamadı (%1); dosya korunuyor, tekrar deneyin.")
                           .arg(CacheManager::instance().loadFailure().value_or(QString())));
    }
    using Command = QCoro::Task<int> (Tavrinctl::*)(QStringList);
    // A new command needs an entry here and a line in usage(). The handlers take their arguments
    // by value, so that the list lives in the coroutine's own frame while it is suspended.
    static const std::pair<const char*, Command> commands[] = {
        {"signin", &Tavrinctl::signin}, {"sync", &Tavrinctl::sync},   {"lookup", &Tavrinctl::lookup},
        {"status", &Tavrinctl::status}, {"reset", &Tavrinctl::reset}, {"logs", &Tavrinctl::logs},
        {"config", &Tavrinctl::config},
    };
    for (const auto& [name, handler] : commands) {
        if (command == QLatin1String(name)) {
            // The task is held in a local until it has finished, and its result becomes the exit
            // code.
            auto running = (this->*handler)(m_arguments);
            co_return co_await running;
        }
    }
    co_return fail(QStringLiteral("unknown command \"%1\" (see tavrinctl --help)").arg(command));
}

// login either runs through or stops at selectBranch when there is a choice to make. In that case
// choose fills in the selection from --firm and --branch, and confirmSelection continues from
// there. Success is judged by the cubit's final state, whichever way it was reached.
QCoro::Task<int> Tavrinctl::signin(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Signs the terminal in and runs the first full download. A password of \"-\" is read "
                       "from standard input.\n"
                       "Each terminal needs a back-office user of its own: the back office keeps the change "
                       "log's acknowledgements per user, so a second terminal signed in as the same user "
                       "never receives the price changes the first one has acknowledged."));
    parser.addOptions({{QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("U")},
                       {QStringLiteral("password"), QStringLiteral("Password, or - for standard input."),
                        QStringLiteral("P")},
                       {QStringLiteral("firm"), QStringLiteral("Company id, when the user has a choice."),
                        QStringLiteral("ID")},
                       {QStringLiteral("branch"), QStringLiteral("Branch id, when the company has a choice."),
                        QStringLiteral("ID")}});
    int exitCode = 0;
    if (!parse(parser, QStringLiteral("signin"), args, &exitCode)) {
        co_return exitCode;
    }
    const QString user = parser.value(QStringLiteral("user")).trimmed();
    QString password = parser.value(QStringLiteral("password"));
    if (password == QLatin1String("-")) {
        // Reads a single line without its line ending. Closed or empty input gives an empty
        // string, which is refused below like a missing password.
        password = QTextStream(stdin).readLine();
    } else if (!password.isEmpty()) {
        std::fprintf(stderr,
                     "warning: a password on the command line is visible to every user of this machine; "
                     "prefer --password - and type it on standard input\n");
    }
    // Applies to both sources, so spaces around a password are never part of it, and one made only
    // of spaces counts as missing.
    password = password.trimmed();
    if (user.isEmpty() || password.isEmpty()) {
        co_return fail(QStringLiteral("signin needs --user and --password"));
    }

    AuthCubit cubit;
    TerminalProgressBar bar;
    // The listener holds a reference to bar; both objects live in this coroutine's frame until it
    // ends. Only the initialSetup status moves the bar, and the other states pass without output.
    cubit.listen([&bar](const AuthState& state) {
        if (state.status() == AuthStatus::initialSetup) {
            bar.update(state.setupProgressText().value_or(QString()), state.setupProgress());
        }
    });
    auto signingIn = cubit.login(user, password);
    co_await signingIn;
    if (cubit.state().status() == AuthStatus::selectBranch) {
        // choose returns a reason when it fails and nothing when it succeeds, so a value here
        // means stop. confirmSelection is then not reached, and the message lists what can be
        // chosen.
        if (const auto reason =
                choose(cubit, parser.value(QStringLiteral("firm")), parser.value(QStringLiteral("branch")))) {
            co_return fail(*reason);
        }
        auto confirming = cubit.confirmSelection();
        co_await confirming;
    }
    bar.finish();
    const AuthState& done = cubit.state();
    // Whatever state is not authenticated counts as failure, including one that carries no error
    // message; the fallback text covers that case.
    if (done.status() != AuthStatus::authenticated) {
        co_return fail(done.errorMessage().value_or(QStringLiteral("sign-in did not finish")));
    }
    // The company is relied on once the state is authenticated, whereas the branch may be absent
    // and is then printed as "none".
    printLine(QStringLiteral("Signed in: company %1 %2, branch %3")
                  .arg(done.selectedFirma()->id().value_or(0))
                  .arg(done.selectedFirma()->name().value_or(QString()),
                       done.selectedSube() ? done.selectedSube()->label().value_or(QString())
                                           : QStringLiteral("none")));
    co_return 0;
}

// Puts the requested company and branch into the cubit. Returns nullopt when the selection can be
// confirmed, otherwise the reason together with the ids on offer. The company goes first because
// the branches are looked up within it.
std::optional<QString> Tavrinctl::choose(AuthCubit& cubit, const QString& firm, const QString& branch) {
    const auto& firms = cubit.state().firms();
    const auto firmId = idOption(firm);
    // The test of firmId itself matters: two empty optionals compare equal, so without it a
    // missing or unreadable --firm would match a company that has no id.
    const auto company = std::find_if(
        firms.begin(), firms.end(), [&firmId](const FirmalarModel& f) { return firmId && f.id() == firmId; });
    if (company == firms.end()) {
        // A company must be named even when only one is offered. An option left out and an id that
        // matches nothing get different messages, but both list the companies.
        return (firm.isEmpty() ? QStringLiteral("choose a company with --firm: ")
                               : QStringLiteral("company %1 is not offered: ").arg(firm)) +
               offered(firms);
    }
    cubit.selectFirma(*company);
    // A copy of the list, which the search below and its iterator refer to.
    const auto branches = company->sube().value_or(std::vector<SubeModel>{});
    // Without --branch, a company with one branch or none passes and selectSube is not called
    // here; with two or more the branches are listed and nothing is selected for the user.
    if (branch.isEmpty()) {
        return branches.size() > 1
                   ? std::optional<QString>(QStringLiteral("choose a branch with --branch: ") +
                                            offered({*company}))
                   : std::nullopt;
    }
    // As with the company, a text that is not a number gives no id and so matches no branch.
    const auto branchId = idOption(branch);
    const auto chosen = std::find_if(branches.begin(), branches.end(), [&branchId](const SubeModel& b) {
        return branchId && b.id() == branchId;
    });
    if (chosen == branches.end()) {
        return QStringLiteral("branch %1 is not offered: ").arg(branch) + offered({*company});
    }
    cubit.selectSube(*chosen);
    return std::nullopt;
}

// The bar and the interrupt watch are created before the run starts and stay alive until it has
// been awaited, since the progress callback refers to the bar and Ctrl+C must be caught from the
// beginning.
QCoro::Task<int> Tavrinctl::sync(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs one synchronization with the back office."));
    parser.addOption({QStringLiteral("full"), QStringLiteral("Download everything again.")});
    int exitCode = 0;
    if (!parse(parser, QStringLiteral("sync"), args, &exitCode)) {
        co_return exitCode;
    }
    TerminalProgressBar bar;
    // Ctrl+C stops the run at once, also while it waits for the back office, and nothing more is written.
    const InterruptWatch interrupt([] {
        // Only starts the stop. The run itself then ends, and the co_await below returns in the
        // usual way.
        auto stopping = SyncService::instance().stopRuns();
        (void)stopping; // completes by itself once the run has ended
    });
    auto syncing = SyncService::instance().syncAll(
        parser.isSet(QStringLiteral("full")),
        [&bar](const QString& text, double fraction) { bar.update(text, fraction); });
    const SyncResult result = co_await syncing;
    bar.finish();
    // Tested before result.success, so a run that was interrupted gets its own exit code whatever
    // it reported. A Ctrl+C counts once the watch's poll has seen it, which takes up to about 50
    // ms.
    if (interrupt.interrupted()) {
        // Used only to print the message; its return value of 1 is dropped in favour of the exit
        // code for interruption.
        fail(QStringLiteral("Senkronizasyon durduruldu (Ctrl+C); hiçbir şey yazılmadı."));
        co_return kInterruptedExitCode;
    }
    if (!result.success) {
        co_return fail(result.message);
    }
    printLine(result.message);
    co_return 0;
}

// Looks the barcodes up one after another, so the output lines match the arguments in number and
// order, and a barcode given twice is printed twice. One that is not found prints null and does
// not change the exit code of 0.
QCoro::Task<int> Tavrinctl::lookup(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Looks barcodes up in the local database as the kiosk does; one JSON line each."));
    parser.addPositionalArgument(QStringLiteral("barcode"), QStringLiteral("Barcodes to look up."),
                                 QStringLiteral("BARCODE..."));
    int exitCode = 0;
    if (!parse(parser, QStringLiteral("lookup"), args, &exitCode)) {
        co_return exitCode;
    }
    const QStringList barcodes = parser.positionalArguments();
    if (barcodes.isEmpty()) {
        co_return fail(QStringLiteral("lookup needs at least one barcode"));
    }
    // An error from the database ends the command at that barcode; the answers before it have
    // already been written.
    try {
        for (const QString& barcode : barcodes) {
            auto searching = DatabaseManager::instance().searchByBarcode(barcode);
            const auto found = co_await searching;
            std::printf("%s\n", LookupJson::line(found).c_str());
        }
    } catch (const std::exception& error) {
        co_return fail(QString::fromUtf8(error.what()));
    }
    std::fflush(stdout);
    co_return 0;
}

// Reads the stored session and the local database only; the figures are collected first and then
// shown either as JSON or as text.
QCoro::Task<int> Tavrinctl::status(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the session and the state of the local database."));
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("One JSON object for monitoring: version, back office, company, branch, "
                                     "products, last success, last failure.")});
    int exitCode = 0;
    if (!parse(parser, QStringLiteral("status"), args, &exitCode)) {
        co_return exitCode;
    }
    const CacheManager& cache = CacheManager::instance();
    const QString none = QStringLiteral("-");
    qint64 products = 0;
    // The count is taken before anything is printed, so a database error leaves no half-finished
    // report on standard output.
    try {
        auto counting = DatabaseManager::instance().getTotalProductsCount();
        products = co_await counting;
    } catch (const std::exception& error) {
        co_return fail(QString::fromUtf8(error.what()));
    }
    const auto lastSync = cache.getLastSyncTime();
    const auto failure = cache.getLastSyncFailure();
    if (parser.isSet(QStringLiteral("json"))) {
        // The values are matched to the fields of Report by position, so their order here must
        // follow the declaration.
        printLine(StatusJson::line(cache, StatusJson::Report{products, lastSync, failure}));
        co_return 0;
    }
    auto idAndName = [&none](std::optional<qint64> id, std::optional<QString> name) {
        // Trimmed because an id without a name would otherwise end in a space: 2 with no name
        // gives "2".
        return id ? QStringLiteral("%1 %2").arg(*id).arg(name.value_or(QString())).trimmed() : none;
    };
    printLine(QStringLiteral("signed in: %1")
                  .arg(cache.isLoggedIn() ? QStringLiteral("yes") : QStringLiteral("no")));
    // As in the JSON form, a refusal is shown only while the terminal is signed out.
    if (const auto refusal = cache.getSessionRefusal(); refusal && !cache.isLoggedIn()) {
        printLine(QStringLiteral("session: %1").arg(*refusal));
    }
    printLine(QStringLiteral("user: %1 (id %2)")
                  .arg(cache.getSavedUsername().value_or(none), cache.getUserId().value_or(none)));
    printLine(QStringLiteral("company: %1").arg(idAndName(cache.getFirmaId(), cache.getFirmaName())));
    printLine(QStringLiteral("branch: %1").arg(idAndName(cache.getSubeId(), cache.getSubeName())));
    printLine(QStringLiteral("products: %1").arg(products));
    // The text form shows the time without an offset; only the JSON form carries one.
    printLine(QStringLiteral("last synchronization: %1")
                  .arg(lastSync ? lastSync->toString(QStringLiteral("dd.MM.yyyy HH:mm")) : none));
    if (failure) {
        printLine(QStringLiteral("last failed synchronization: %1 – %2")
                      .arg(failure->time.toString(QStringLiteral("dd.MM.yyyy HH:mm")), failure->message));
    }
    co_return 0;
}

// Makes two passes over the settings, the first to measure and the second to print, so that the
// origins line up in one column. Warnings come last and leave the exit code at 0.
QCoro::Task<int> Tavrinctl::config(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Prints the value in effect of every deployment setting and where it came from (default, "
            "file and line, environment variable), then what is wrong in the settings file (%1).")
            .arg(DeploymentConfig::filePath()));
    int exitCode = 0;
    if (!parse(parser, QStringLiteral("config"), args, &exitCode)) {
        co_return exitCode;
    }
    const DeploymentConfig settings = DeploymentConfig::load();
    qsizetype width = 0;
    for (const DeploymentConfig::Source& entry : settings.sources) {
        // The 3 is the length of " = ": a key of 4 and a value of 6 characters take 13. If that is
        // the widest entry, each one is padded to 15, and its origin starts after that.
        width = std::max(width, entry.key.size() + 3 + entry.value.size());
    }
    for (const DeploymentConfig::Source& entry : settings.sources) {
        printLine(QStringLiteral("%1 = %2").arg(entry.key, entry.value).leftJustified(width + 2) +
                  QLatin1Char('(') + entry.origin + QLatin1Char(')'));
    }
    for (const QString& warning : settings.warnings) {
        printLine(QStringLiteral("warning: ") + warning);
    }
    co_return 0;
}

QCoro::Task<int> Tavrinctl::logs(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the last lines of the kiosk's log (%1).").arg(KioskLog::defaultDirectory()));
    parser.addOption({QStringLiteral("lines"), QStringLiteral("How many lines (default 50)."),
                      QStringLiteral("N"), QStringLiteral("50")});
    int exitCode = 0;
    if (!parse(parser, QStringLiteral("logs"), args, &exitCode)) {
        co_return exitCode;
    }
    bool valid = false;
    const int count = parser.value(QStringLiteral("lines")).toInt(&valid);
    // valid is false for text that is not a number and for one too large for an int; 0 and
    // negative numbers are numbers but ask for no lines.
    if (!valid || count < 1) {
        co_return fail(QStringLiteral("--lines takes a number of at least 1"));
    }
    const QStringList lines = RotatingLogFile::tail(KioskLog::defaultDirectory(), count);
    // An empty result is reported as a failure, so a script can tell it from a log that was
    // printed.
    if (lines.isEmpty()) {
        co_return fail(QStringLiteral("no log in %1 (the kiosk has not run as this user)")
                           .arg(KioskLog::defaultDirectory()));
    }
    printLine(lines.join(QLatin1Char('\n')));
    co_return 0;
}

// The server comes first: if it does not confirm, the local data stays unless --local was given.
// The outcome is then read in the same order, first the server step, then the local wipe.
QCoro::Task<int> Tavrinctl::reset(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Resets the user on the server, then wipes the local database and preferences."));
    parser.addOption(
        {QStringLiteral("local"), QStringLiteral("Wipe locally even when the server cannot be reached.")});
    int exitCode = 0;
    if (!parse(parser, QStringLiteral("reset"), args, &exitCode)) {
        co_return exitCode;
    }
    AuthCubit cubit;
    auto resetting = cubit.resetTerminal(parser.isSet(QStringLiteral("local")));
    const ResetOutcome outcome = co_await resetting;
    // This has to be tested before wiped(), because here nothing local was touched and the message
    // can offer --local as the way on.
    if (outcome.failure == ResetOutcome::Failure::server) {
        co_return fail(
            QStringLiteral("the server did not confirm the reset (%1); nothing was wiped (use --local "
                           "to wipe this terminal anyway)")
                .arg(outcome.message));
    }
    // The server step no longer stands in the way here, but it may have been done or passed over.
    // serverReset chooses the wording, so the user learns whether the server side has already
    // changed although the local data remains.
    if (!outcome.wiped()) {
        co_return fail((outcome.serverReset ? QStringLiteral("the server reset the user, but the local wipe "
                                                             "failed: ")
                                            : QStringLiteral("the local wipe failed: ")) +
                       outcome.message);
    }
    printLine(QStringLiteral("Terminal reset: local database and preferences wiped."));
    co_return 0;
}

} // namespace tavrin
