#pragma once

#include "AdminService.h"
#include "ApiService.h"
#include "FaultInjector.h"
#include "HttpReply.h"
#include "PictureStorage.h"

#include <QAbstractHttpServer>
#include <QUrl>
#include <memory>
#include <optional>

class QTcpSocket;

namespace tavrin {

struct BackofficeState;

// The development back office: answers the terminal's API calls below "/v2.8.1/api/", serves pictures below
// "/storage/" and takes admin calls below "/admin/". Listens on 127.0.0.1 only, over HTTP or HTTPS. Answers
// are written to the socket directly so that faults can bend the status line, delay, cut or drop them.
class BackofficeServer final : public QAbstractHttpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackofficeServer)

public:
    static constexpr const char* apiBasePath = "/v2.8.1/api/";

    explicit BackofficeServer(QObject* parent = nullptr);
    ~BackofficeServer() override;

    // The catalogue next to the executable ("backoffice/catalog.json"), else the bundled sample.
    static QString defaultCatalogPath();

    // Reads the catalogue; pictures come from `storageRoot`, by default the "storage" folder beside the
    // catalogue. Throws std::runtime_error with a readable message.
    void loadCatalog(const QString& path, const QString& storageRoot = {});
    // Serves HTTPS with the PEM certificate (chain) and private key; call before listening.
    bool useTls(const QString& certFile, const QString& keyFile, QString* error);
    // Port 0 picks a free one. Returns the port, or 0 when listening failed.
    quint16 listenOnLoopback(quint16 port = 0);

    QUrl baseUrl() const; // "http://127.0.0.1:<port>"
    QUrl apiUrl() const;  // base + "/v2.8.1/api/"
    BackofficeState& state() { return *m_state; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void route(const QHttpServerRequest& request, QTcpSocket* socket);
    HttpReply answerApi(const QHttpServerRequest& request, const QString& call,
                        const std::optional<FaultRule>& fault);
    void send(QTcpSocket* socket, const HttpReply& reply, const std::optional<FaultRule>& fault);
    static void write(QTcpSocket* socket, const HttpReply& reply, FaultAction action);

    std::unique_ptr<BackofficeState> m_state;
    ApiService m_api;
    AdminService m_admin;
    PictureStorage m_storage;
    quint16 m_port = 0;
    bool m_tls = false;
};

} // namespace tavrin
