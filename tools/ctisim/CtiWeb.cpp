/*
 * Plays a scripted web service over HTTP for the test peer. Bytes collect in a buffer per
 * connection; whole requests are cut from it one at a time, recorded, logged with passwords
 * masked, announced by signal and then routed by path and action. The scenario decides whether the
 * reply is ordinary, broken, late or absent, and a late or absent one stops the parsing of that
 * connection, so replies keep the order of the requests. Mailboxes are working copies of the
 * scenario's items: status changes and expunges alter them, and lists are rendered from them.
 * setConfig() has to run before requests arrive, since paths are matched against those it stored.
 * A closing reply drops the connection's entry, so code that may have sent one must look the entry
 * up again.
 */
#include "ctisim/CtiWeb.h"

#include "ctisim/CtiListen.h"
#include "platform/time/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

// Bounds what the buffer may hold while the blank line that ends a header has not been found.
constexpr qsizetype MAX_HEADER = 16 * 1024;
// Compared with the declared Content-Length, so an oversized body is refused before it is waited
// for.
constexpr qsizetype MAX_BODY = 1024 * 1024;

// QUrlQuery does not read "+" as a blank, so it is turned into %20 before parsing. A real plus
// arrives as %2B and survives: "a+b%2Bc" becomes "a%20b%2Bc", which decodes to "a b+c".
QUrlQuery formQuery(QByteArray encoded)
{
    encoded.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(encoded));
}

// Works on its own copy, so the request keeps the real password. The items are read and written
// back fully encoded; otherwise an escaped "&" or "=" inside a value could turn into a separator.
// The key must be exactly "pw", in lower case.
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

// The inner text is inserted as it is, so callers must escape any free text before they pass it.
QByteArray xml(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>" + inner + "</response>\n";
}

// An empty address gives an empty path, which respond() takes to mean that the page is not
// configured.
QString pathOf(const QString &url)
{
    return QUrl(url, QUrl::TolerantMode).path();
}

// The status-change actions and what each writes into the item.
const QMap<QString, std::pair<QString, QString>> &changeActions()
{
    // Each action maps to the item field it sets and the value it writes; an empty value clears
    // the mark but keeps the field. Both the routing in respond() and applyChange() look here, so
    // an action added to this table is recognised by both.
    static const QMap<QString, std::pair<QString, QString>> changes = {
        {QStringLiteral("MARK_AS_READ"), {QStringLiteral("new"), QString()}},
        {QStringLiteral("MARK_AS_UNREAD"), {QStringLiteral("new"), QStringLiteral("1")}},
        {QStringLiteral("DELETE_V2"), {QStringLiteral("deleted"), QStringLiteral("D")}},
        {QStringLiteral("UNDELETE_V2"), {QStringLiteral("deleted"), QString()}}};
    return changes;
}

} // namespace

QString CtiWebRequest::value(const QString &name) const
{
    // A field present in the form wins even when it is empty there; a name found in neither place
    // gives an empty string.
    if (form.hasQueryItem(name))
        return form.queryItemValue(name, QUrl::FullyDecoded);
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

CtiWeb::CtiWeb(QObject *parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &CtiWeb::onNewConnection);
}

// Each socket is disconnected from this object before abort(), because abort() emits disconnected
// and that handler would remove the entry from the hash being walked.
CtiWeb::~CtiWeb()
{
    // The sockets die with the server below; nothing of theirs may call back into this half-destroyed object.
    for (auto it = _clients.keyBegin(); it != _clients.keyEnd(); ++it) {
        (*it)->disconnect(this);
        (*it)->abort();
    }
    _clients.clear();
}

// Only the path parts are kept, so scheme, host and port play no role in the routing. The base
// path must end in "/" because the script names are appended directly: "/web" becomes "/web/" and
// matches "/web/checkpw2.php", and an empty path becomes "/".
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
    return CtiListen::listen(_server, address, port, QStringLiteral("serve HTTP"), error);
}

// Gives the port actually bound, which is how a caller learns it after listening on port 0; it is
// 0 while the server is not listening.
quint16 CtiWeb::port() const
{
    return _server.serverPort();
}

void CtiWeb::log(const QString &line) const
{
    if (_logger)
        _logger(line);
}

// Yields an empty array if the resource cannot be opened; the reply is then still a 200, with a
// length of 0.
QByteArray CtiWeb::audio()
{
    QFile f(QStringLiteral(":/ctisim/silence.mp3"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The body is logged through the parsed form rather than raw, so that a password is masked there
// as well as in the query.
QString CtiWeb::maskedLine(const CtiWebRequest &request)
{
    QString line = request.method + ' ' + request.path;
    if (!request.query.isEmpty())
        line += '?' + maskedQuery(request.query);
    if (!request.form.isEmpty())
        line += ' ' + maskedQuery(request.form);
    return line;
}

// One signal may stand for several waiting connections, hence the loop. The client entry is made
// before the handlers are connected, since onReadyRead() ignores a socket without one.
void CtiWeb::onNewConnection()
{
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        _clients.insert(socket, Client{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _clients.remove(socket);
            // The socket is still emitting its signal here, so it must not be deleted directly.
            socket->deleteLater();
        });
    }
}

void CtiWeb::onReadyRead(QTcpSocket *socket)
{
    // The entry is gone once a closing reply was sent; whatever the client still sends after that
    // is ignored.
    auto it = _clients.find(socket);
    if (it == _clients.end())
        return;
    if (it->silenced) {
        socket->readAll(); // the client waits for an answer that never comes
        return;
    }
    // Data for a held connection is stored too; processBuffer() leaves it alone until the delayed
    // answer has gone out.
    it->buffer += socket->readAll();
    processBuffer(socket);
}

// Handles as many complete requests as the buffer holds, so several sent in one go are answered in
// turn. An incomplete one stays untouched and is parsed again from its start when more data
// arrives. Malformed input is answered with a closing reply, because the start of the next request
// can no longer be found.
void CtiWeb::processBuffer(QTcpSocket *socket)
{
    auto it = _clients.find(socket);
    if (it == _clients.end())
        return;
    // Both flags are checked again after each request, since respond() may have set either of
    // them.
    while (!it->silenced && !it->held) {
        QByteArray &buf = it->buffer;
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buf.size() > MAX_HEADER)
                reply(socket, 431, "text/plain", "header too large\n", true);
            return;
        }
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
            reply(socket, 400, "text/plain", "bad request\n", true);
            return;
        }
        qsizetype length = 0;
        // HTTP/1.0 closes by default and later 1.x versions stay open; a Connection header found
        // below overrides this either way.
        bool close = requestLine[2] == "HTTP/1.0";
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // Skips lines without a colon and lines with nothing before it.
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                // Text that is not a number and negative lengths get the same 413 as a body above
                // the limit.
                if (!ok || length < 0 || length > MAX_BODY) {
                    reply(socket, 413, "text/plain", "bad body length\n", true);
                    return;
                }
            } else if (name == "transfer-encoding") {
                // Chunked bodies are not decoded, and without a plain length the end of the body
                // is unknown.
                reply(socket, 411, "text/plain", "length required\n", true);
                return;
            } else if (name == "connection") {
                close = value.toLower() == "close";
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With the header ending at offset 100 and a body of
        // 20 bytes, 124 bytes are needed before the request is taken.
        if (buf.size() < end + 4 + length)
            return;
        CtiWebRequest request;
        request.method = QString::fromLatin1(requestLine[0]);
        const QUrl target(QString::fromLatin1(requestLine[1]), QUrl::TolerantMode);
        request.path = target.path();
        request.query = formQuery(target.query(QUrl::FullyEncoded).toLatin1());
        request.body = buf.mid(end + 4, length);
        request.form = formQuery(request.body);
        // The request is cut out before respond() runs, because a closing reply removes the client
        // entry and buf refers into it.
        buf.remove(0, end + 4 + length);
        // Recorded before it is answered, so that waitForRequest() also finds requests that are
        // left without a reply.
        _requests << request;
        log(QStringLiteral("HTTP ") + maskedLine(request));
        emit requestReceived(request);
        respond(socket, request, close);
        // The old iterator may be invalid now: a closing reply has removed the entry.
        it = _clients.find(socket);
        if (it == _clients.end())
            return;
    }
}

// Paths must match exactly. For the mailbox script the actions with scripted behaviour are tested
// first, and the last branch for that path takes the remaining ones, so a new special action has
// to go above it.
void CtiWeb::respond(QTcpSocket *socket, const CtiWebRequest &request, bool close)
{
    const QString &path = request.path;
    if (path == _basePath + QLatin1String("checkpw2.php")) {
        const CtiAccountScript &script = _scenario.account(request.value(QStringLiteral("dnis")));
        const QString answer = script.webAnswer();
        if (answer == CtiAccountScript::SILENT) {
            log(QStringLiteral("--- no answer to the password check"));
            // Stops the loop in processBuffer() and makes onReadyRead() discard further data,
            // while the connection itself stays open.
            _clients[socket].silenced = true;
            return;
        }
        // The answer is captured by value, so a script replaced during the delay does not change a
        // reply already under way.
        answerAfter(socket, script.webDelayMs, [this, socket, answer, close] {
            if (answer == CtiAccountScript::NOT_XML)
                reply(socket, 200, "text/html", "Service temporarily unavailable\n", close);
            else
                reply(socket, 200, "text/xml",
                      xml("<result>" + answer.toHtmlEscaped().toUtf8() + "</result>"), close);
        });
    } else if (path == _basePath + QLatin1String("mail_frontend.php") &&
               changeActions().contains(request.value(QStringLiteral("action")))) {
        answerChange(socket, request, close);
    } else if (path == _basePath + QLatin1String("mail_frontend.php") &&
               request.value(QStringLiteral("action")) == QLatin1String("LIST")) {
        answerList(socket, request, close);
    } else if (path == _basePath + QLatin1String("mail_frontend.php") &&
               request.value(QStringLiteral("action")) == QLatin1String("EXPUNGE")) {
        answerExpunge(socket, request, close);
    } else if (path == _basePath + QLatin1String("mail_frontend.php")) {
        QByteArray type;
        const QByteArray body = mailFrontEnd(request, &type);
        reply(socket, 200, type, body, close);
    } else if (!_audioPath.isEmpty() && path == _audioPath) {
        reply(socket, 200, "audio/mpeg", audio(), close);
    } else if (!_probePath.isEmpty() && path == _probePath) {
        reply(socket, 200, "text/plain", "OK\n", close);
    } else if (!_logPath.isEmpty() && path == _logPath) {
        // This answer comes from the scenario as a whole, not from an account; anything other than
        // silence or the HTTP error counts as success.
        const QString answer = _scenario.logAnswer;
        if (answer == CtiAccountScript::SILENT) {
            log(QStringLiteral("--- no answer to the log submission"));
            _clients[socket].silenced = true;
            return;
        }
        answerAfter(socket, _scenario.logDelayMs, [this, socket, answer, close] {
            if (answer == CtiAccountScript::HTTP_ERROR)
                reply(socket, 500, "text/plain", "internal error\n", close);
            else
                reply(socket, 200, "text/plain", "OK\n", close);
        });
    } else {
        reply(socket, 404, "text/plain", "not found\n", close);
    }
}

// The exact Content-Length is always sent, since on a connection kept open it is how the client
// finds the end of the reply. After a call with close set, iterators and references to this
// socket's entry are invalid.
void CtiWeb::reply(QTcpSocket *socket, int code, const QByteArray &type, const QByteArray &body, bool close)
{
    static const QHash<int, QByteArray> reasons = {{200, "OK"},
                                                   {400, "Bad Request"},
                                                   {404, "Not Found"},
                                                   {411, "Length Required"},
                                                   {413, "Content Too Large"},
                                                   {431, "Request Header Fields Too Large"},
                                                   {500, "Internal Server Error"}};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reasons.value(code, "Error") + "\r\n";
    head += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    socket->write(head + body);
    if (close) {
        // With the entry removed first, no further request from this socket is processed.
        // disconnectFromHost() still sends the data waiting to be written before it closes.
        _clients.remove(socket);
        socket->disconnectFromHost();
    }
}

void CtiWeb::setScenario(const CtiScenario &scenario)
{
    _scenario = scenario;
    // Earlier changes are dropped, including mailboxes put in by setMailbox().
    _mailboxes.clear();
    for (auto it = scenario.accounts.begin(); it != scenario.accounts.end(); ++it) {
        // Scripted items come before the generated ones. An account with neither gets no entry:
        // its list is empty and status changes to it have no effect.
        if (!it->mailbox.isEmpty() || it->mailboxGenerate > 0)
            _mailboxes.insert(it.key(), it->mailbox + generatedMessages(it->mailboxGenerate));
    }
}

QList<QMap<QString, QString>> CtiWeb::mailbox(const QString &account) const
{
    // An unknown account gives an empty list, the same as an empty mailbox.
    return _mailboxes.value(account);
}

QByteArray CtiWeb::mailFrontEnd(const CtiWebRequest &request, QByteArray *type)
{
    *type = "text/xml";
    const QByteArray ok = xml("<result><msg>OK</msg></result>");
    const QString action = request.value(QStringLiteral("action"));
    if (action == QLatin1String("GET")) {
        // The format decides the kind of document, not the stored item: any id is served, whether
        // or not a mailbox holds it.
        if (request.value(QStringLiteral("output_format"))
                .compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0) {
            *type = "application/pdf";
            return faxDocument(request.value(QStringLiteral("domainid")));
        }
        *type = "audio/mpeg";
        return audio();
    }
    if (changeActions().contains(action)) {
        applyChange(request);
        return ok;
    }
    return ok; // FORWARD and anything else is accepted
}

// Writes the items and tallies them in one pass. Field names become element names without
// escaping, so they must be valid XML names; the values are escaped.
QByteArray CtiWeb::listAnswer(const QString &account) const
{
    static const QMap<QString, QByteArray> kinds = {{QStringLiteral("VOICEMAIL"), "voicemails"},
                                                    {QStringLiteral("CALLREC"), "callrecs"},
                                                    {QStringLiteral("FAX"), "faxes"},
                                                    {QStringLiteral("SMS"), "sms"}};
    QMap<QByteArray, int> counts;
    QByteArray messages;
    for (const auto &item : _mailboxes.value(account)) {
        messages += "<message>";
        for (auto f = item.begin(); f != item.end(); ++f) {
            const QByteArray name = f.key().toUtf8();
            messages += '<' + name + '>' + f.value().toHtmlEscaped().toUtf8() + "</" + name + '>';
        }
        messages += "</message>";
        // An item of an unlisted type is still sent as a message but appears in no counter.
        const QByteArray kind = kinds.value(item.value(QStringLiteral("msgtype")));
        if (kind.isEmpty())
            continue;
        // Deleted outranks new, so each item is counted once: a voicemail with new "1" and deleted
        // "D" adds to deleted_voicemails and not to new_voicemails.
        if (item.value(QStringLiteral("deleted")) == QLatin1String("D"))
            ++counts["deleted_" + kind];
        else if (item.value(QStringLiteral("new")) == QLatin1String("1"))
            ++counts["new_" + kind];
        else
            ++counts["old_" + kind];
    }
    counts["quota_limit"] = 10 * 1024 * 1024;
    QByteArray info;
    // The fixed list sends every counter in the same order, with 0 for those never touched;
    // quota_usage is not computed and so is always 0.
    for (const char *name : {"quota_usage", "quota_limit", "new_voicemails", "new_callrecs", "new_faxes",
                             "new_sms", "old_voicemails", "old_callrecs", "old_faxes", "old_sms",
                             "deleted_voicemails", "deleted_callrecs", "deleted_faxes", "deleted_sms"})
        info += QByteArray("<") + name + '>' + QByteArray::number(counts.value(name)) + "</" + name + '>';
    return xml("<messages>" + messages + "</messages><msg_info>" + info + "</msg_info>");
}

void CtiWeb::answerList(QTcpSocket *socket, const CtiWebRequest &request, bool close)
{
    // Lists and expunges name the account in "dnis", status changes in "mdnis".
    const QString account = request.value(QStringLiteral("dnis"));
    const QString answer = _scenario.account(account).mailList;
    if (answer == CtiAccountScript::SILENT) {
        log(QStringLiteral("--- no answer to the mailbox list"));
        _clients[socket].silenced = true;
        return;
    }
    // The list is taken when the answer goes out, so that it shows every change made meanwhile.
    answerAfter(socket, _scenario.account(account).mailListDelayMs, [this, socket, account, answer, close] {
        // An empty script entry means the real mailbox; text that matches none of the special
        // values below is sent as the result message instead of a list.
        if (answer.isEmpty())
            reply(socket, 200, "text/xml", listAnswer(account), close);
        else if (answer == CtiAccountScript::NOT_XML)
            reply(socket, 200, "text/html", "Service temporarily unavailable\n", close);
        else if (answer == CtiAccountScript::HTTP_ERROR)
            reply(socket, 500, "text/plain", "internal error\n", close);
        else if (answer == CtiAccountScript::TRUNCATED) {
            // The length header is computed from the half that is sent, so the HTTP reply is
            // complete and only the XML breaks off.
            const QByteArray whole = listAnswer(account);
            reply(socket, 200, "text/xml", whole.left(whole.size() / 2), close);
        } else if (answer == CtiAccountScript::NO_MAILBOX)
            reply(socket, 200, "text/xml", xml("<status>ready</status>"), close);
        else
            reply(socket, 200, "text/xml",
                  xml("<result><msg>" + answer.toHtmlEscaped().toUtf8() + "</msg></result>"), close);
    });
}

// An unset script counts as "OK", the one answer that really removes items. Any other text is
// reported to the client with the mailbox left as it was.
void CtiWeb::answerExpunge(QTcpSocket *socket, const CtiWebRequest &request, bool close)
{
    const QString account = request.value(QStringLiteral("dnis"));
    const CtiAccountScript &script = _scenario.account(account);
    const QString answer = script.mailExpunge.isEmpty() ? QStringLiteral("OK") : script.mailExpunge;
    if (answer == CtiAccountScript::SILENT) {
        log(QStringLiteral("--- no answer to the expunge"));
        _clients[socket].silenced = true;
        return;
    }
    answerAfter(socket, script.mailExpungeDelayMs, [this, socket, account, answer, close] {
        if (answer == CtiAccountScript::NOT_XML) {
            reply(socket, 200, "text/html", "Service temporarily unavailable\n", close);
        } else if (answer == CtiAccountScript::HTTP_ERROR) {
            reply(socket, 500, "text/plain", "internal error\n", close);
        } else {
            if (answer == QLatin1String("OK")) {
                // Removal happens when the answer is due, not when the request arrives, so items
                // marked deleted during the delay go too. If the client leaves before a delayed
                // answer, nothing is removed.
                const auto box = _mailboxes.find(account);
                if (box != _mailboxes.end())
                    box->removeIf([](const auto &item) {
                        return item.value(QStringLiteral("deleted")) == QLatin1String("D");
                    });
            }
            reply(socket, 200, "text/xml",
                  xml("<result><msg>" + answer.toHtmlEscaped().toUtf8() + "</msg></result>"), close);
        }
    });
}

void CtiWeb::setMailbox(const QString &account, const QList<QMap<QString, QString>> &items)
{
    _mailboxes.insert(account, items);
}

void CtiWeb::setAccountScript(const QString &account, const CtiAccountScript &script)
{
    _scenario.accounts.insert(account, script);
}

// The result depends on count alone, so tests can rely on it. For i = 5 the item is "g6", a
// CALLREC with context MEETME, not new, marked "D", from 5551005, without a caller name, dated
// five minutes before the newest and sized "0%3A10".
QList<QMap<QString, QString>> CtiWeb::generatedMessages(int count)
{
    struct Kind {
        const char *msgtype;
        const char *context;
    };
    static const Kind kinds[] = {{"VOICEMAIL", ""},   {"FAX", ""},         {"SMS", ""},
                                 {"CALLREC", ""},     {"CALLREC", "VMCB"}, {"CALLREC", "MEETME"},
                                 {"FAX", "WEBSCRIPT"}};
    // A fixed time rather than the current one keeps the dates the same on every run.
    const QDateTime newest(QDate(2026, 12, 26), QTime(9, 15, 0));
    const auto escaped = [](QString text) {
        // Escapes just the characters that occur in the dates and sizes built here: "0:10" becomes
        // "0%3A10".
        return text.replace('/', QLatin1String("%2F")).replace(':', QLatin1String("%3A")).replace(' ', '+');
    };
    QList<QMap<QString, QString>> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The 7 kinds and the new mark on every third item share no common factor, so any 21 items
        // in a row hold each kind both new and not new.
        const Kind &kind = kinds[i % std::size(kinds)];
        // The LL suffix makes the product 64 bits wide, so a large count cannot overflow an int.
        const QDateTime when = newest.addSecs(-60LL * i);
        // The C locale keeps the AM/PM text independent of the system's language.
        const QString date = QLocale::c().toString(when, QStringLiteral("MM/dd/yy hh:mm:ssAP"));
        // The remainders keep the widths fixed: the source number ends in 1000 to 9999, and the
        // seconds of the size run from 05 to 59.
        items << QMap<QString, QString>{
            {QStringLiteral("domainid"), QStringLiteral("g%1").arg(i + 1)},
            {QStringLiteral("msgtype"), QString::fromLatin1(kind.msgtype)},
            {QStringLiteral("context"), QString::fromLatin1(kind.context)},
            {QStringLiteral("new"), i % 3 == 0 ? QStringLiteral("1") : QString()},
            {QStringLiteral("deleted"), i % 11 == 5 ? QStringLiteral("D") : QString()},
            {QStringLiteral("msgsource"),
             QStringLiteral("555%1").arg(1000 + i % 9000, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("cnam"), i % 4 == 1 ? QString() : QStringLiteral("Caller+%1").arg(i + 1)},
            {QStringLiteral("called_dnis"), QStringLiteral("5550100")},
            {QStringLiteral("msgdate"), escaped(date)},
            {QStringLiteral("msgsize"),
             escaped(QStringLiteral("0:%1").arg(5 + i % 55, 2, 10, QLatin1Char('0')))},
            {QStringLiteral("msgtext"),
             qstrcmp(kind.msgtype, "SMS") == 0 ? QStringLiteral("Hello+%1").arg(i + 1) : QString()},
            {QStringLiteral("vtt_content"), QStringLiteral(".")}};
    }
    return items;
}

// Sets one field on each item whose id is in the comma-separated list: "g1,g3" with MARK_AS_READ
// clears "new" on those two. Unknown ids, accounts and actions are passed over without an error.
void CtiWeb::applyChange(const CtiWebRequest &request)
{
    const auto change = changeActions().constFind(request.value(QStringLiteral("action")));
    if (change == changeActions().constEnd())
        return;
    const QStringList ids = request.value(QStringLiteral("domainid")).split(',', Qt::SkipEmptyParts);
    const auto box = _mailboxes.find(request.value(QStringLiteral("mdnis")));
    if (box == _mailboxes.end())
        return;
    for (auto &item : *box) {
        if (ids.contains(item.value(QStringLiteral("domainid"))))
            item[change->first] = change->second;
    }
}

void CtiWeb::answerChange(QTcpSocket *socket, const CtiWebRequest &request, bool close)
{
    const CtiAccountScript &script = _scenario.account(request.value(QStringLiteral("mdnis")));
    // As with the expunge, an unset script means "OK", and only that answer changes the mailbox.
    const QString answer = script.mailChange.isEmpty() ? QStringLiteral("OK") : script.mailChange;
    if (answer == CtiAccountScript::SILENT) {
        log(QStringLiteral("--- no answer to the status change"));
        _clients[socket].silenced = true;
        return;
    }
    // The request is captured as a copy, because the original is a local of processBuffer() and is
    // gone by the time a delayed answer runs.
    answerAfter(socket, script.mailChangeDelayMs, [this, socket, request, answer, close] {
        if (answer == CtiAccountScript::NOT_XML) {
            reply(socket, 200, "text/html", "Service temporarily unavailable\n", close);
        } else if (answer == CtiAccountScript::HTTP_ERROR) {
            reply(socket, 500, "text/plain", "internal error\n", close);
        } else {
            if (answer == QLatin1String("OK"))
                applyChange(request);
            reply(socket, 200, "text/xml",
                  xml("<result><msg>" + answer.toHtmlEscaped().toUtf8() + "</msg></result>"), close);
        }
    });
}

// Without a delay the answer runs inside this call and processBuffer() simply goes on with its
// loop. With one, the held flag ends that loop, and the callback has to restart it for requests
// that arrived in the meantime.
void CtiWeb::answerAfter(QTcpSocket *socket, qint64 delayMs, std::function<void()> answer)
{
    if (delayMs <= 0) {
        answer();
        return;
    }
    _clients[socket].held = true;
    Clock::instance().callLater(delayMs, socket, [this, socket, answer = std::move(answer)] {
        if (!_clients.contains(socket))
            return;
        answer();
        // Looked up afresh because the answer may have closed the connection. The flag must be
        // cleared before processBuffer(), which does nothing while it is set.
        const auto it = _clients.find(socket);
        if (it != _clients.end()) {
            it->held = false;
            processBuffer(socket);
        }
    });
}

QByteArray CtiWeb::faxDocument(const QString &domainId)
{
    QString label = domainId;
    // Parentheses and backslashes have a meaning inside a PDF string, so everything but letters,
    // digits, ".", "_" and "-" is dropped: "a(b)" is shown as "ab".
    label.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z._-]")));
    const QByteArray text = "BT /F1 24 Tf 72 720 Td (Fax " + label.toLatin1() + ") Tj ET";
    // An object's number is its position in this list plus one, and references such as "4 0 R"
    // rely on that, so reordering means renumbering them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs the byte offset at which each object starts; the first
        // is 9, the length of the "%PDF-1.4" line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one above the number of objects, 6 here, because entry 0 is the obligatory free
    // entry.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes long, which is why the offset is padded to ten digits
    // and a blank stands before the line feed.
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Requests already recorded count as well, so one that came before the call is returned at once.
// To wait for a new one, pass the size of requests() taken before the step that triggers it. The
// result is a copy.
std::optional<CtiWebRequest> CtiWeb::waitForRequest(const QString &pathSuffix, int timeoutMs, int from)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        for (int i = std::max(0, from); i < _requests.size(); ++i) {
            if (_requests[i].path.endsWith(pathSuffix))
                return _requests[i];
        }
        // Checked after the scan, so a request that arrived during the last wait is still found,
        // and a timeout of 0 looks exactly once.
        if (elapsed.elapsed() >= timeoutMs)
            return std::nullopt;
        QEventLoop loop;
        // Runs the event loop in slices of 5 ms, so that sockets are served between two scans;
        // without this no new request could arrive while the caller waits.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
