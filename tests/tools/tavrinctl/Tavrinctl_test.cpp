/*
 * Drives the tavrinctl commands as a user or a monitoring script would and checks exit codes,
 * standard output and the last line of standard error. Each test has its own temporary home, and
 * the commands within a test share it, so a sign-in, a failed sync or a reset shapes what later
 * commands report. Failures are expected to end in a line starting with "tavrinctl: ", which
 * lastLine() separates from the progress output before it. Several checks compare one command's
 * output with another's, so the order of the calls is part of the test.
 */
#include "CtlFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace tavrin::test {
namespace {

using TavrinctlTest = CtlFixture;

// The last non-empty line of a stream (the progress bar shares stderr with the reason).
QString lastLine(const QString& text) {
    // Skipping empty parts drops the piece after the final newline: "a\nb\n" gives "b".
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.back();
}

TEST_F(TavrinctlTest, SignInLookUpSynchronizeAndReset) {
    startBackoffice();
    const CtlRun signin = ctl({"signin", "--user", "demo", "--password", "demo1234"});
    ASSERT_EQ(signin.exitCode, 0) << signin.err.toStdString();
    EXPECT_TRUE(signin.out.startsWith("Signed in: company 1")) << signin.out.toStdString();
    EXPECT_TRUE(signin.err.contains("ürün indirildi (Sayfa: 1)")) << "progress bar on stderr";

    const CtlRun status = ctl({"status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(status.out.contains("signed in: yes")) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains("branch: 1 Kadıköy Şubesi")) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains("products: 320")) << status.out.toStdString();

    // One known and one unknown barcode. Each argument gets one output line in the order given;
    // the unknown one prints null and does not make the command fail.
    const CtlRun lookup = ctl({"lookup", "8690010000002", "0000"});
    ASSERT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
    const QStringList lines = lookup.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // ordered_json keeps the keys in the order they were printed, while plain json would sort
    // them, so the comparison below also checks their order.
    const auto found = nlohmann::ordered_json::parse(lines[0].toStdString());
    std::vector<std::string> keys;
    for (const auto& [key, value] : found.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "barkod", "price", "currency", "unit", "imageUrl",
                                              "formattedPrice", "altBirimler"}));
    EXPECT_EQ(found["barkod"], "8690010000002");
    // Fatal on purpose: indexing element 0 of an empty constant array is undefined behaviour.
    ASSERT_FALSE(found["altBirimler"].empty());
    EXPECT_TRUE(found["altBirimler"][0].contains("altBirim"));
    EXPECT_EQ(lines[1], "null");

    const CtlRun sync = ctl({"sync"});
    EXPECT_EQ(sync.exitCode, 0);
    // Nothing has changed since the sign-in downloaded the catalogue, so this sync has to report
    // that the data is current.
    EXPECT_EQ(sync.out.trimmed(), "Verileriniz güncel. Yeni değişiklik bulunamadı.");

    stopBackoffice();
    // A failed run keeps the last synchronization time and is shown beside it.
    const QString lastSyncLine = lastLine(status.out);
    ASSERT_TRUE(lastSyncLine.startsWith("last synchronization: ")) << status.out.toStdString();
    const CtlRun unreachable = ctl({"sync"});
    EXPECT_NE(unreachable.exitCode, 0);
    const CtlRun failedStatus = ctl({"status"});
    // The added newline requires the old line to be complete and unchanged, with the failure line
    // now following it.
    EXPECT_TRUE(failedStatus.out.contains(lastSyncLine + "\n")) << failedStatus.out.toStdString();
    // Cutting off the prefix leaves the bare message, which must reappear both in the text status
    // and in the JSON report.
    const QString reason = lastLine(unreachable.err).mid(QString("tavrinctl: ").size());
    EXPECT_FALSE(reason.isEmpty()) << unreachable.err.toStdString();
    EXPECT_TRUE(lastLine(failedStatus.out).startsWith("last failed synchronization: "))
        << failedStatus.out.toStdString();
    EXPECT_TRUE(lastLine(failedStatus.out).endsWith(reason)) << failedStatus.out.toStdString();
    // The same for monitoring, with the version and the back office it talks to.
    const CtlRun json = ctl({"status", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const auto report = nlohmann::json::parse(json.out.toStdString());
    // --version prints the program's name before the number, so the name is cut off before
    // comparing.
    EXPECT_EQ(report["version"],
              ctl({"--version"}).out.trimmed().mid(QString("tavrinctl ").size()).toStdString());
    // The server is down by now, so the report has to be made without asking it.
    EXPECT_EQ(report["backoffice"], apiUrl.toStdString());
    EXPECT_EQ(report["company"]["id"], 1);
    EXPECT_EQ(report["branch"]["name"], "Kadıköy Şubesi");
    EXPECT_EQ(report["products"], 320);
    EXPECT_TRUE(report["last_success"].is_string()) << json.out.toStdString();
    EXPECT_EQ(report["last_failure"]["message"], reason.toStdString());

    // With the back office stopped, a plain reset fails and must leave the products alone; the
    // --local reset further down succeeds in the same situation.
    const CtlRun refused = ctl({"reset"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(lastLine(refused.err).startsWith("tavrinctl: ")) << refused.err.toStdString();
    EXPECT_TRUE(ctl({"status"}).out.contains("products: 320")) << "nothing wiped";

    const CtlRun local = ctl({"reset", "--local"});
    EXPECT_EQ(local.exitCode, 0) << local.err.toStdString();
    const CtlRun after = ctl({"status"});
    EXPECT_TRUE(after.out.contains("signed in: no"));
    EXPECT_TRUE(after.out.contains("products: 0"));
}

TEST_F(TavrinctlTest, ChoicesAndMistakesFailWithOneClearLine) {
    startBackoffice();
    // Each case must fail, and all its mentions must stand in the single last line of standard
    // error. The cases share one home, so none of them may leave a session behind: the plain sync
    // among them expects that nobody is signed in.
    struct Case {
        QStringList args;
        QStringList mentions;
    } cases[] = {
        {{"signin", "--user", "multi", "--password", "multi1234"},
         {"--firm", "company 2", "company 3", "branch 3"}},
        {{"signin", "--user", "multi", "--password", "multi1234", "--firm", "2"}, {"--branch", "branch 2"}},
        {{"signin", "--user", "multi", "--password", "multi1234", "--firm", "9"},
         {"company 9 is not offered"}},
        {{"signin", "--user", "multi", "--password", "multi1234", "--firm", "2", "--branch", "7"},
         {"branch 7 is not offered"}},
        {{"signin", "--user", "demo", "--password", "yanlis"}, {"Kullanıcı adı veya şifre hatalı."}},
        {{"signin", "--user", "demo"}, {"--password"}},
        {{"sync"}, {"Oturum bilgisi bulunamadı"}},
        {{"lookup"}, {"barcode"}},
        {{"sync", "--bogus"}, {"bogus"}},
        {{"frobnicate"}, {"unknown command"}},
    };
    for (const Case& c : cases) {
        const CtlRun run = ctl(c.args);
        const std::string name = c.args.join(' ').toStdString();
        EXPECT_NE(run.exitCode, 0) << name;
        const QString reason = lastLine(run.err);
        EXPECT_TRUE(reason.startsWith("tavrinctl: ")) << name << ": " << run.err.toStdString();
        for (const QString& mention : c.mentions) {
            EXPECT_TRUE(reason.contains(mention))
                << name << " should mention " << mention.toStdString() << ": " << reason.toStdString();
        }
    }
    // Company 3 is accepted without --branch and reports none, whereas company 2 is refused above
    // until a branch is given.
    const CtlRun chosen = ctl({"signin", "--user", "multi", "--password", "multi1234", "--firm", "3"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    EXPECT_TRUE(chosen.out.contains("branch none")) << chosen.out.toStdString();
}

// What an installer checks on a kiosk PC: the settings in effect with their sources and the kiosk's log.
TEST_F(TavrinctlTest, ConfigShowsSourcesAndMistakesAndLogsPrintsTheTail) {
    // No server is started here, so apiUrl is set by hand; environment() then passes it on as
    // TAVRIN_API_URL.
    apiUrl = QStringLiteral("http://127.0.0.1:9/v2.8.1/api/"); // through the environment, with the API path
    const QString conf = home.filePath(".config/Tavrin/tavrin.conf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(conf).path()));
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("sync_interval = 90\nsync_intreval = 60\n");
    file.close();
    const CtlRun config = ctl({"config"});
    ASSERT_EQ(config.exitCode, 0) << config.err.toStdString();
    const QStringList lines = config.out.split('\n', Qt::SkipEmptyParts);
    // The checks below pick lines by index, with the warning last at index 7, so a setting added
    // to the output changes this count and can shift them.
    ASSERT_EQ(lines.size(), 8) << config.out.toStdString();
    // The space after the port matters: it shows that the path /v2.8.1/api/ was cut off the
    // configured address.
    EXPECT_TRUE(lines[0].startsWith("api_url = http://127.0.0.1:9 ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("(environment TAVRIN_API_URL)")) << lines[0].toStdString();
    EXPECT_TRUE(lines[4].startsWith("sync_interval = 90 ")) << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith("(file " + conf + ":1)")) << lines[4].toStdString();
    for (int line : {5, 6}) {
        EXPECT_TRUE(lines[line].endsWith("(default)")) << lines[line].toStdString();
    }
    EXPECT_TRUE(lines[7].startsWith("warning: " + conf + ":2: bilinmeyen ayar \"sync_intreval\""))
        << lines[7].toStdString();

    // No log directory exists yet, and the error has to name the place that was searched.
    const CtlRun none = ctl({"logs"});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(lastLine(none.err).contains(".local/state/Tavrin/logs")) << none.err.toStdString();
    const QString logs = home.filePath(".local/state/Tavrin/logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    QFile older(logs + "/tavrin.log.1");
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("one\ntwo\n");
    older.close();
    QFile newest(logs + "/tavrin.log");
    ASSERT_TRUE(newest.open(QIODevice::WriteOnly));
    newest.write("three\n");
    newest.close();
    // The newest file holds only one line, so the second has to come from the end of tavrin.log.1.
    // The older line is printed first, and "one" falls outside the limit.
    const CtlRun tail = ctl({"logs", "--lines", "2"});
    ASSERT_EQ(tail.exitCode, 0) << tail.err.toStdString();
    EXPECT_EQ(tail.out, "two\nthree\n");
}

// A back office whose certificate nobody vouches for: one Turkish line naming the address and the setting,
// nothing else on the console (no complaint of Qt's network layer as the program ends).
TEST_F(TavrinctlTest, AnUntrustedCertificateIsOneClearLine) {
    QProcess openssl;
    openssl.setWorkingDirectory(home.path());
    // The certificate signs itself, so no authority known to the client vouches for it. The
    // relative file names end up in home through the working directory.
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", "key.pem", "-out", "cert.pem"});
    // Also true when openssl is not installed, in which case the test is skipped and not failed.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        GTEST_SKIP() << "openssl could not make a certificate";
    }
    startBackoffice({}, {"--tls-cert", home.filePath("cert.pem"), "--tls-key", home.filePath("key.pem")});
    const CtlRun refused = ctl({"signin", "--user", "demo", "--password", "demo1234"});
    EXPECT_NE(refused.exitCode, 0);
    const QStringList lines = refused.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The line must contain the address exactly as the back office printed it, so the reader can
    // tell which server was refused.
    EXPECT_TRUE(lines.back().startsWith("tavrinctl: Sunucunun sertifikasına güvenilmiyor (" + apiUrl))
        << refused.err.toStdString();
    EXPECT_TRUE(lines.back().contains("ca_file")) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("TLS backend")) << refused.err.toStdString();
}

// No back office runs in this test, so the help texts have to work without a connection or a
// session.
TEST_F(TavrinctlTest, EveryCommandHasHelp) {
    for (const char* command : {"signin", "sync", "lookup", "status", "reset", "config", "logs"}) {
        const CtlRun run = ctl({command, "--help"});
        EXPECT_EQ(run.exitCode, 0) << command;
        EXPECT_TRUE(run.out.contains("--help")) << command;
    }
    EXPECT_EQ(ctl({"--help"}).exitCode, 0);
    EXPECT_TRUE(ctl({"signin", "--help"}).out.contains("Each terminal needs a back-office user of its own"));
}

} // namespace
} // namespace tavrin::test
