/*
 * Accepts local connections, collects each request on its own socket until it is complete, then
 * counts it, writes the fixed answer for its path and closes. Everything runs from socket signals,
 * so the test's event loop must turn for an answer to go out. A path without an answer gets a 404
 * but is counted too.
 */
#include "support/TinyHttpServer.h"

#include <QRegularExpression>
#include <QTcpSocket>

TinyHttpServer::TinyHttpServer()
{
    // Port 0 lets the system pick a free port, so servers running side by side do not collide.
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = _server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QString TinyHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TinyHttpServer::serve(QTcpSocket *s)
{
    // A request may come in pieces; the socket's property keeps what has arrived so far.
    QByteArray buf = s->property("request").toByteArray() + s->readAll();
    s->setProperty("request", buf);
    const qsizetype headerEnd = buf.indexOf("\r\n\r\n");
    if (headerEnd < 0 || _silent)
        return;
    // The answer waits for the whole body: closing with request bytes still coming would reset the
    // connection before the client has read the answer.
    static const QRegularExpression lengthHeader(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // The two extra bytes keep the last header's line end.
    const auto length = lengthHeader.match(QString::fromLatin1(buf.left(headerEnd + 2)));
    if (length.hasMatch() && buf.size() < headerEnd + 4 + length.captured(1).toLongLong())
        return;
    const QList<QByteArray> words = buf.left(buf.indexOf("\r\n")).split(' ');
    const QByteArray method = words.value(0);
    const QString path = QString::fromLatin1(words.value(1));
    _lastMethod = method;
    ++_total;
    _hits[path] += 1;

    const Answer a = _answers.value(path, Answer{404, "not found", "text/plain"});
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
    out += "Content-Type: " + a.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    // HEAD announces the body's length but sends none.
    if (method != "HEAD")
        out += a.body;
    s->write(out);
    s->disconnectFromHost();
}
