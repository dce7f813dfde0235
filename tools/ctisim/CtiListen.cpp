/*
 * Starts a TCP server on the given address and port and turns a failure into readable text that
 * holds the socket's own reason.
 */
#include "ctisim/CtiListen.h"

bool CtiListen::listen(QTcpServer &server, const QHostAddress &address, quint16 port, const QString &what,
                       QString *error)
{
    if (server.listen(address, port))
        return true;
    if (error)
        *error = QStringLiteral("cannot %1 on %2:%3: %4")
                     .arg(what, address.toString())
                     .arg(port)
                     .arg(server.errorString());
    return false;
}
