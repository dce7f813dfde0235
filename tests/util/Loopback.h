#pragma once
// A loopback TCP peer for socket tests: a listening server whose accepted connection the test writes to
// and reads from, with waits that pump the event loop instead of sleeping.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace loopback {

// Pumps events until PRED holds or MS pass; returns PRED's last value.
inline bool waitFor(const std::function<bool()> &pred, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Lets pending notifications run for a short while (to show that something does NOT happen).
inline void settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

class Peer {
public:
    Peer() { server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }

    // The next accepted connection (the previous one is kept until replaced).
    QTcpSocket *accept(int ms = 5000)
    {
        if (!waitFor([&] { return server.hasPendingConnections(); }, ms))
            return nullptr;
        conn = server.nextPendingConnection();
        received.clear();
        QObject::connect(conn, &QTcpSocket::readyRead, conn, [this, c = conn.data()] {
            if (c == conn)
                received += c->readAll();
        });
        return conn;
    }
    void write(const QByteArray &bytes)
    {
        conn->write(bytes);
        conn->flush();
    }

    QTcpServer server;
    QPointer<QTcpSocket> conn;
    QByteArray received;
};

} // namespace loopback
