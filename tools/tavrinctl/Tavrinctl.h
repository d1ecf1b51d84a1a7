#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace tavrin {

class AuthCubit;

// The operator command line: signin, sync, lookup, status, reset, config and logs, each on the kiosk's own
// services, settings and files. Every command yields the process exit code; failures print one line on
// stderr.
class Tavrinctl {
public:
    // A command stopped by Ctrl+C, as shells report a process that SIGINT ended.
    static constexpr int kInterruptedExitCode = 130;

    // `arguments` without the program name: the command and its options.
    explicit Tavrinctl(QStringList arguments);

    QCoro::Task<int> run();
    static QString usage();

private:
    QCoro::Task<int> signin(QStringList args);
    QCoro::Task<int> sync(QStringList args);
    QCoro::Task<int> lookup(QStringList args);
    QCoro::Task<int> status(QStringList args);
    QCoro::Task<int> reset(QStringList args);
    QCoro::Task<int> logs(QStringList args);
    QCoro::Task<int> config(QStringList args);

    // Parses a command's options; none when the command should stop with `exitCode` (help or a bad option).
    static bool parse(QCommandLineParser& parser, const QString& command, const QStringList& args,
                      int* exitCode);
    // Chooses company and branch by the ids given; the reason when that is not possible.
    static std::optional<QString> choose(AuthCubit& cubit, const QString& firm, const QString& branch);
    static int fail(const QString& reason);

    QStringList m_arguments;
};

} // namespace tavrin
