#pragma once

// A loopback peer that records the raw request it receives and answers with canned bytes (or not at all), for
// checks on exactly what the client put on the wire.

#include <QByteArray>
#include <QTcpServer>

namespace tavrin::test {

class RawHttpPeer : public QObject {
    Q_OBJECT
public:
    RawHttpPeer();
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
    bool silent = false;   // accept and read, never answer
    bool keepOpen = false; // answer, then leave the connection open (a reply that never completes)
    int requestCount = 0;

    QByteArray lastRequest;
    QByteArray header(const QByteArray& name) const;
    QByteArray body() const;
    bool hasHeader(const QByteArray& name) const;

private:
    QTcpServer m_server;
};

} // namespace tavrin::test
