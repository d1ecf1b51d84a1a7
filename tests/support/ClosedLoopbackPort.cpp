/*
 * Binds a short-lived server to port 0, so the system picks a free port, then closes it.
 */
#include "ClosedLoopbackPort.h"

#include <QTcpServer>

namespace tavrin::test {

QString closedLoopbackAddress() {
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace tavrin::test
