/*
 * Runs tavrinctl and tavrin-backoffice as real child processes and hands tests their exit codes,
 * output and database contents. startBackoffice() reads the server's address into apiUrl, which
 * environment() passes to tavrinctl and adminAnswer() uses as its base, so it comes before either
 * needs a server. environment() also points the home and XDG directories into the temporary home,
 * so state carries over from one run to the next within a test. ctl() waits for the end of a run;
 * startUntil() returns while the process is still running.
 */
#include "CtlFixture.h"

#include "AwaitTask.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <sqlite3.h>

namespace tavrin::test {

void CtlFixture::TearDown() {
    // GoogleTest also calls this after a fatal failure in the test body, so a test that returns
    // early still ends its server.
    stopBackoffice();
}

void CtlFixture::startBackoffice(const QString& catalog, const QStringList& extra) {
    backoffice = std::make_unique<QProcess>();
    QStringList args = extra;
    if (!catalog.isEmpty()) {
        args << "--catalog" << catalog << "--storage" << TAVRIN_BACKOFFICE_SAMPLE_DIR "/storage";
    }
    backoffice->start(TAVRIN_BIN_DIR "/tavrin-backoffice", args);
    ASSERT_TRUE(backoffice->waitForStarted(10000));
    // A read may bring only part of the line, so it waits for the newline; an exit or 30 silent
    // seconds fails with the server's error output.
    while (!backoffice->canReadLine()) {
        ASSERT_TRUE(backoffice->waitForReadyRead(30000)) << backoffice->readAllStandardError().toStdString();
    }
    apiUrl = QString::fromUtf8(backoffice->readLine()).trimmed();
    ASSERT_TRUE(apiUrl.startsWith("http://127.0.0.1:") || apiUrl.startsWith("https://127.0.0.1:"))
        << apiUrl.toStdString();
}

void CtlFixture::stopBackoffice() {
    if (backoffice && backoffice->state() != QProcess::NotRunning) {
        backoffice->kill();
        backoffice->waitForFinished(5000);
    }
}

bool CtlFixture::admin(const QString& action, const QByteArray& body) {
    return adminAnswer(action, body).has_value();
}

std::optional<QByteArray> CtlFixture::adminAnswer(const QString& action, const QByteArray& body) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(apiUrl + "/admin/" + action));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Declared after the manager and so destroyed before it; the manager owns its replies and
    // would otherwise delete this one first.
    std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    awaitTask(qCoro(reply.get()).waitForFinished());
    // Without any HTTP answer the attribute is invalid and converts to 0, so a failed connection
    // also gives none.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        return std::nullopt;
    }
    return reply->readAll();
}

QProcessEnvironment CtlFixture::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    env.insert("XDG_STATE_HOME", home.filePath(".local/state"));
    // Values inherited from the developer's session could lead tavrinctl away from the paths under
    // home that the tests look at.
    env.remove("XDG_DOCUMENTS_DIR");
    env.remove("TAVRIN_CONFIG");
    env.insert("TAVRIN_API_URL", apiUrl);
    return env;
}

CtlRun CtlFixture::ctl(const QStringList& args, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(TAVRIN_BIN_DIR "/tavrinctl", args);
    CtlRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = "timed out";
        return run;
    }
    // A crash gives -1, the same value that a timeout leaves in place.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void CtlFixture::startUntil(QProcess& process, const QStringList& args, const QByteArray& text) {
    process.setProcessEnvironment(environment());
    process.start(TAVRIN_BIN_DIR "/tavrinctl", args);
    process.setReadChannel(QProcess::StandardError); // waitForReadyRead follows this channel
    ASSERT_TRUE(process.waitForStarted());
    QByteArray seen;
    // Text is collected across reads because the marker may be split between two of them. What is
    // read here is gone from the process: a later readAllStandardError() returns only newer
    // output.
    while (!seen.contains(text)) {
        ASSERT_TRUE(process.waitForReadyRead(60000)) << seen.toStdString();
        seen += process.readAllStandardError();
    }
}

QString CtlFixture::ask(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString answer;
    // Without the CREATE flag a missing file makes the open fail, giving an empty answer instead
    // of a new, empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return answer;
}

} // namespace tavrin::test
