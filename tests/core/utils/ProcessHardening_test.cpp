#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts `program` in `dir` with core dumps allowed (cores land there with the usual "core" pattern), waits
// until `ready` says the process is where the test wants it, aborts it and tells whether it dumped core.
// None when it ended early or never became ready.
std::optional<bool> dumpsCoreWhenAborted(const QString& dir, const QStringList& program,
                                         const QStringList& env, const std::function<bool(pid_t)>& ready) {
    std::vector<QByteArray> storage;
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (const QString& part : program) {
        storage.push_back(part.toLocal8Bit());
    }
    const size_t argc = storage.size();
    for (const QString& entry : env) {
        storage.push_back(entry.toLocal8Bit());
    }
    for (size_t i = 0; i < storage.size(); ++i) {
        (i < argc ? argv : envp).push_back(storage[i].data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const QByteArray cwd = dir.toLocal8Bit();
    int stdinPipe[2];
    if (pipe(stdinPipe) != 0) {
        return std::nullopt;
    }

    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_CORE, &unlimited);
        dup2(stdinPipe[0], 0);
        close(stdinPipe[1]);
        if (chdir(cwd.constData()) == 0) {
            execve(argv[0], argv.data(), envp.data());
        }
        _exit(127);
    }
    close(stdinPipe[0]);
    bool isReady = false;
    for (int i = 0; i < 600 && !isReady; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            close(stdinPipe[1]);
            return std::nullopt;
        }
        isReady = ready(pid);
        if (!isReady) {
            QThread::msleep(50);
        }
    }
    kill(pid, isReady ? SIGABRT : SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(stdinPipe[1]);
    if (!isReady || !WIFSIGNALED(status)) {
        return std::nullopt;
    }
    return WCOREDUMP(status) != 0 || !QDir(dir).entryList({"core*"}, QDir::Files).isEmpty();
}

// True while the process sits in a read of its standard input.
bool readingStandardInput(pid_t pid) {
    QFile syscallFile(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!syscallFile.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> fields = syscallFile.readAll().split(' ');
    return fields.size() > 1 && fields[0].toLong() == SYS_read && fields[1] == "0x0";
}

QStringList isolatedEnvironment(const QString& home) {
    QStringList env = QProcessEnvironment::systemEnvironment().toStringList();
    env << "HOME=" + home << "XDG_DATA_HOME=" + home + "/share"
        << "XDG_CONFIG_HOME=" + home + "/config"
        << "QT_QPA_PLATFORM=offscreen"
        << "TAVRIN_API_URL=http://127.0.0.1:9";
    return env;
}

class ProcessDumpability : public ::testing::Test {
protected:
    void SetUp() override {
        // Only meaningful where an ordinary aborted process leaves a core.
        QTemporaryDir probe;
        const auto control = dumpsCoreWhenAborted(probe.path(), {QStandardPaths::findExecutable("cat")},
                                                  isolatedEnvironment(probe.path()), readingStandardInput);
        if (!control || !*control) {
            GTEST_SKIP() << "this machine does not write core files for aborted processes";
        }
    }
};

TEST_F(ProcessDumpability, TheOperatorCommandLineLeavesNoCoreWhileHoldingSecrets) {
    QTemporaryDir dir;
    // Waiting for the password on standard input: the process is up and its start-up has run.
    const auto dumped = dumpsCoreWhenAborted(
        dir.path(), {TAVRIN_BIN_DIR "/tavrinctl", "signin", "--user", "demo", "--password", "-"},
        isolatedEnvironment(dir.path()), readingStandardInput);
    ASSERT_TRUE(dumped.has_value());
    EXPECT_FALSE(*dumped);
}

TEST_F(ProcessDumpability, TheKioskLeavesNoCore) {
    QTemporaryDir dir;
    const QString screenshot = dir.filePath("shown.png");
    QStringList env = isolatedEnvironment(dir.path());
    env << "TAVRIN_SCREENSHOT=" + screenshot;
    // The screenshot is written once the window is shown, long after the UI program's entry ran.
    const auto dumped = dumpsCoreWhenAborted(dir.path(), {TAVRIN_BIN_DIR "/tavrin"}, env,
                                             [&screenshot](pid_t) { return QFile::exists(screenshot); });
    ASSERT_TRUE(dumped.has_value());
    EXPECT_FALSE(*dumped);
}

} // namespace
