#include "RawHttpPeer.h"

#include <QTcpSocket>

namespace tavrin::test {

RawHttpPeer::RawHttpPeer() {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                lastRequest += socket->readAll();
                const int headerEnd = lastRequest.indexOf("\r\n\r\n");
                if (headerEnd < 0 || silent) {
                    return;
                }
                const int length = header("Content-Length").toInt();
                if (lastRequest.size() - headerEnd - 4 >= length) {
                    ++requestCount;
                    socket->write(answer);
                    if (!keepOpen) {
                        socket->disconnectFromHost();
                    }
                }
            });
        }
    });
}

QByteArray RawHttpPeer::header(const QByteArray& name) const {
    const QByteArray head = lastRequest.left(lastRequest.indexOf("\r\n\r\n"));
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

bool RawHttpPeer::hasHeader(const QByteArray& name) const {
    const QByteArray head = lastRequest.left(lastRequest.indexOf("\r\n\r\n")).toLower();
    return head.contains("\n" + name.toLower() + ":");
}

QByteArray RawHttpPeer::body() const {
    return lastRequest.mid(lastRequest.indexOf("\r\n\r\n") + 4);
}

} // namespace tavrin::test
