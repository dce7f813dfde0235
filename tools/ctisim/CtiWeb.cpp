#include "ctisim/CtiWeb.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

namespace {

constexpr qsizetype MAX_HEADER = 16 * 1024;
constexpr qsizetype MAX_BODY = 1024 * 1024;

QUrlQuery formQuery(QByteArray encoded)
{
    encoded.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(encoded));
}

QString maskedQuery(QUrlQuery q)
{
    QList<QPair<QString, QString>> items = q.queryItems(QUrl::FullyEncoded);
    for (auto &[key, value] : items) {
        if (key == QLatin1String("pw"))
            value = QStringLiteral("***");
    }
    q.setQueryItems(items);
    return q.toString(QUrl::FullyEncoded);
}

QByteArray xml(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>" + inner + "</response>\n";
}

QString pathOf(const QString &url)
{
    return QUrl(url, QUrl::TolerantMode).path();
}

} // namespace

QString CtiWebRequest::value(const QString &name) const
{
    if (form.hasQueryItem(name))
        return form.queryItemValue(name, QUrl::FullyDecoded);
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

CtiWeb::CtiWeb(QObject *parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &CtiWeb::onNewConnection);
}

void CtiWeb::setConfig(const AppConfig &config)
{
    _basePath = pathOf(config.webBase);
    if (!_basePath.endsWith('/'))
        _basePath += '/';
    _audioPath = pathOf(config.callerAudioUrl);
    _probePath = pathOf(config.probeUrl);
    _logPath = pathOf(config.logUrl);
}

bool CtiWeb::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (!_server.listen(address, port)) {
        if (error)
            *error = QStringLiteral("cannot serve HTTP on %1:%2: %3")
                         .arg(address.toString())
                         .arg(port)
                         .arg(_server.errorString());
        return false;
    }
    return true;
}

quint16 CtiWeb::port() const
{
    return _server.serverPort();
}

void CtiWeb::log(const QString &line) const
{
    if (_logger)
        _logger(line);
}

QByteArray CtiWeb::audio()
{
    QFile f(QStringLiteral(":/ctisim/silence.mp3"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString CtiWeb::maskedLine(const CtiWebRequest &request)
{
    QString line = request.method + ' ' + request.path;
    if (!request.query.isEmpty())
        line += '?' + maskedQuery(request.query);
    if (!request.form.isEmpty())
        line += ' ' + maskedQuery(request.form);
    return line;
}

void CtiWeb::onNewConnection()
{
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        _clients.insert(socket, Client{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _clients.remove(socket);
            socket->deleteLater();
        });
    }
}

void CtiWeb::onReadyRead(QTcpSocket *socket)
{
    auto it = _clients.find(socket);
    if (it == _clients.end())
        return;
    it->buffer += socket->readAll();
    while (!it->silenced) {
        QByteArray &buf = it->buffer;
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buf.size() > MAX_HEADER)
                reply(socket, 431, "text/plain", "header too large\n", true);
            return;
        }
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
            reply(socket, 400, "text/plain", "bad request\n", true);
            return;
        }
        qsizetype length = 0;
        bool close = requestLine[2] == "HTTP/1.0";
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                if (!ok || length < 0 || length > MAX_BODY) {
                    reply(socket, 413, "text/plain", "bad body length\n", true);
                    return;
                }
            } else if (name == "transfer-encoding") {
                reply(socket, 411, "text/plain", "length required\n", true);
                return;
            } else if (name == "connection") {
                close = value.toLower() == "close";
            }
        }
        if (buf.size() < end + 4 + length)
            return;
        CtiWebRequest request;
        request.method = QString::fromLatin1(requestLine[0]);
        const QUrl target(QString::fromLatin1(requestLine[1]), QUrl::TolerantMode);
        request.path = target.path();
        request.query = formQuery(target.query(QUrl::FullyEncoded).toLatin1());
        request.body = buf.mid(end + 4, length);
        request.form = formQuery(request.body);
        buf.remove(0, end + 4 + length);
        _requests << request;
        log(QStringLiteral("HTTP ") + maskedLine(request));
        emit requestReceived(request);
        respond(socket, request, close);
        it = _clients.find(socket);
        if (it == _clients.end())
            return;
    }
}

void CtiWeb::respond(QTcpSocket *socket, const CtiWebRequest &request, bool close)
{
    const QString &path = request.path;
    if (path == _basePath + QLatin1String("checkpw2.php")) {
        const QString answer = _scenario.account(request.value(QStringLiteral("dnis"))).webAnswer();
        if (answer == CtiAccountScript::SILENT) {
            log(QStringLiteral("--- no answer to the password check"));
            _clients[socket].silenced = true;
        } else if (answer == CtiAccountScript::NOT_XML) {
            reply(socket, 200, "text/html", "Service temporarily unavailable\n", close);
        } else {
            reply(socket, 200, "text/xml", xml("<result>" + answer.toHtmlEscaped().toUtf8() + "</result>"), close);
        }
    } else if (path == _basePath + QLatin1String("mail_frontend.php")) {
        if (request.value(QStringLiteral("action")) == QLatin1String("LIST")) {
            QByteArray info;
            for (const char *name : {"quota_usage", "quota_limit", "new_voicemails", "new_callrecs", "new_faxes",
                                     "new_sms", "old_voicemails", "old_callrecs", "old_faxes", "old_sms",
                                     "deleted_voicemails", "deleted_callrecs", "deleted_faxes", "deleted_sms"})
                info += QByteArray("<") + name + ">0</" + name + ">";
            reply(socket, 200, "text/xml", xml("<messages></messages><msg_info>" + info + "</msg_info>"), close);
        } else {
            reply(socket, 200, "text/xml", xml("<result><msg>OK</msg></result>"), close);
        }
    } else if (!_audioPath.isEmpty() && path == _audioPath) {
        reply(socket, 200, "audio/mpeg", audio(), close);
    } else if (!_probePath.isEmpty() && path == _probePath) {
        reply(socket, 200, "text/plain", "OK\n", close);
    } else if (!_logPath.isEmpty() && path == _logPath) {
        reply(socket, 200, "text/plain", "OK\n", close);
    } else {
        reply(socket, 404, "text/plain", "not found\n", close);
    }
}

void CtiWeb::reply(QTcpSocket *socket, int code, const QByteArray &type, const QByteArray &body, bool close)
{
    static const QHash<int, QByteArray> reasons = {{200, "OK"},
                                                   {400, "Bad Request"},
                                                   {404, "Not Found"},
                                                   {411, "Length Required"},
                                                   {413, "Content Too Large"},
                                                   {431, "Request Header Fields Too Large"}};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reasons.value(code, "Error") + "\r\n";
    head += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    socket->write(head + body);
    if (close) {
        _clients.remove(socket);
        socket->disconnectFromHost();
    }
}

std::optional<CtiWebRequest> CtiWeb::waitForRequest(const QString &pathSuffix, int timeoutMs, int from)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        for (int i = std::max(0, from); i < _requests.size(); ++i) {
            if (_requests[i].path.endsWith(pathSuffix))
                return _requests[i];
        }
        if (elapsed.elapsed() >= timeoutMs)
            return std::nullopt;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
