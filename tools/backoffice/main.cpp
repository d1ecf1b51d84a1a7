// tavrin-backoffice: the development back office for tests and the demo. Prints its base address as the first
// line of output, then the sample accounts, and serves until it is stopped.

#include "BackofficeServer.h"
#include "BackofficeState.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

namespace {

// The documented sample accounts. A password is shown only when it really opens the account, so a catalogue
// with other passwords never has one printed.
struct SampleAccount {
    const char* username;
    const char* password;
};
constexpr SampleAccount sampleAccounts[] = {{"demo", "demo1234"}, {"multi", "multi1234"}};

void printAccounts(const tavrin::AccountStore& accounts) {
    for (const tavrin::UserAccount& user : accounts.users()) {
        QString line = QStringLiteral("user %1 (%2)")
                           .arg(QString::fromStdString(user.username), QString::fromStdString(user.fullname));
        for (const SampleAccount& sample : sampleAccounts) {
            if (user.username == sample.username &&
                user.password.verify(QString::fromLatin1(sample.password))) {
                line += QStringLiteral(", sample password %1").arg(QString::fromLatin1(sample.password));
            }
        }
        for (int id : user.companies) {
            // A company id that the store does not know is left out of the line.
            if (const tavrin::Company* company = accounts.company(id)) {
                line += QStringLiteral("; company %1 %2 with %3 branch(es)")
                            .arg(id)
                            .arg(QString::fromStdString(company->name))
                            .arg(company->branches.size());
            }
        }
        std::printf("%s\n", line.toUtf8().constData());
    }
    // Output to a pipe is buffered in blocks, and main enters the event loop next, so without the
    // flush a reading program could wait for these lines indefinitely.
    std::fflush(stdout);
}

} // namespace

// Checks the options first (exit code 2 for a bad port or half a TLS pair), then loads the
// catalogue, sets up TLS and listens, where a failure ends with 1. The address is printed only
// after listening has succeeded, so whoever reads it can connect at once.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-backoffice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Development back office for the Tavrin kiosk (loopback only)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption catalogOption(QStringLiteral("catalog"), QStringLiteral("Catalogue JSON file."),
                                           QStringLiteral("FILE"),
                                           tavrin::BackofficeServer::defaultCatalogPath());
    // This option has no default value, so loadCatalog receives an empty folder name when it is
    // not given.
    const QCommandLineOption storageOption(
        QStringLiteral("storage"), QStringLiteral("Picture folder (default: storage/ beside the catalogue)."),
        QStringLiteral("DIR"));
    const QCommandLineOption certOption(QStringLiteral("tls-cert"),
                                        QStringLiteral("PEM certificate for HTTPS."), QStringLiteral("FILE"));
    const QCommandLineOption keyOption(QStringLiteral("tls-key"),
                                       QStringLiteral("PEM private key for HTTPS."), QStringLiteral("FILE"));
    parser.addOptions({portOption, catalogOption, storageOption, certOption, keyOption});
    // process() ends the program by itself on --help and on unknown options; the checks below see
    // only options that could be parsed.
    parser.process(app);

    bool portOk = false;
    // toUInt gives 0 for text that is not a number, and 0 is also a valid choice here, so portOk
    // has to tell the two apart.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "tavrin-backoffice: --port must be a number from 0 to 65535\n");
        return 2;
    }
    // The comparison is true when exactly one of the two options is given; both or neither pass.
    if (parser.isSet(certOption) != parser.isSet(keyOption)) {
        std::fprintf(stderr, "tavrin-backoffice: --tls-cert and --tls-key go together\n");
        return 2;
    }

    tavrin::BackofficeServer server;
    try {
        server.loadCatalog(parser.value(catalogOption), parser.value(storageOption));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrin-backoffice: %s\n", e.what());
        return 1;
    }
    QString error;
    // The key option needs no check of its own, because the test above ensures that it is set
    // whenever the certificate is. TLS is set up before the server starts to listen.
    if (parser.isSet(certOption) &&
        !server.useTls(parser.value(certOption), parser.value(keyOption), &error)) {
        std::fprintf(stderr, "tavrin-backoffice: %s\n", error.toUtf8().constData());
        return 1;
    }
    // A return value of 0 means failure, even when port 0 was asked for. The cast loses nothing,
    // since larger values than 65535 were refused above.
    if (server.listenOnLoopback(static_cast<quint16>(port)) == 0) {
        std::fprintf(stderr, "tavrin-backoffice: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%s\n", server.baseUrl().toString().toUtf8().constData());
    // Flushed on its own so that a program that started this one can read the address without
    // waiting for the lines that follow.
    std::fflush(stdout);
    std::printf("catalogue %s: %d products, API below %s\n", parser.value(catalogOption).toUtf8().constData(),
                server.state().products.count(), tavrin::BackofficeServer::apiBasePath);
    printAccounts(server.state().accounts);
    return QCoreApplication::exec();
}
