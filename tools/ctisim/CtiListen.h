#pragma once
// Opening a listening socket for the simulated peers, with a readable reason when the port is taken.

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

namespace CtiListen {

// Listens on ADDRESS:PORT; on failure ERROR (when given) says "cannot WHAT on host:port: reason".
bool listen(QTcpServer &server, const QHostAddress &address, quint16 port, const QString &what,
            QString *error);

} // namespace CtiListen
