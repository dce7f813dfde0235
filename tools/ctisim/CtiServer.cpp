/*
 * Plays the server side of the link: it accepts clients, unscrambles what they send, answers from
 * the scenario and lets tests push messages, broken bytes or disconnects. Received bytes go from
 * onReadyRead() through the connection's packet reader and Blender to handle(), which picks the
 * answer. Outgoing texts are built by message() and, unless a reply belongs to one connection, go
 * to the newest connected client. Calls move from _liveCalls to _endedCalls when they end, and
 * conference members are live calls too. Waits and scripts run on Clock, while split sends and the
 * waiting helpers use real time.
 */
#include "ctisim/CtiServer.h"

#include "ctisim/CtiListen.h"

#include "platform/time/Clock.h"
#include "util/Blender.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

// State of one client link. The socket pointer turns null when the socket is deleted, and the set
// of logged-in accounts goes away with the record.
struct CtiServer::Connection {
    explicit Connection(QTcpSocket *s, const AppConfig &config) : socket(s), reader(config) {}
    QPointer<QTcpSocket> socket;
    CtiPacket::Reader reader;
    QSet<QString> loggedIn;
};

namespace {

const QString MASK = QStringLiteral("********");

// Takes at most one bar from each end, so that split() gives no empty first or last field:
// "LOGI1|1001|x|" yields three fields. An empty field before the closing bar survives, as "A||"
// becomes "A|".
QString stripEnds(QString text)
{
    if (text.startsWith('|'))
        text.remove(0, 1);
    if (text.endsWith('|'))
        text.chop(1);
    return text;
}

// Hides the third field of a login text for the log. Other texts come back unchanged.
QString masked(const QString &text)
{
    QStringList fields = text.split('|');
    if (fields.size() > 2 && (fields[0] == QLatin1String("LOGI1") || fields[0] == QLatin1String("LOGI2")))
        fields[2] = MASK;
    return fields.join('|');
}

// Pumps the event loop in real time until done() holds or the time is up.
bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (elapsed.elapsed() >= timeoutMs)
            return false;
        // Runs a nested event loop for about 5 ms between tests. Sockets and timers are served
        // meanwhile, so slots of this object may run before the caller gets its result.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace

CtiServer::CtiServer(QObject *parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &CtiServer::onNewConnection);
}

CtiServer::~CtiServer()
{
    for (auto &c : _connections) {
        if (c->socket) {
            // Signals are cut first, because abort() emits disconnected() and onDisconnected()
            // would then erase from _connections while this loop walks over it.
            c->socket->disconnect(this);
            c->socket->abort();
        }
    }
}

// Each reader keeps its own copy of the configuration, so it is replaced. Bytes of an unfinished
// packet in the old reader are lost with it.
void CtiServer::setConfig(const AppConfig &config)
{
    _config = config;
    for (auto &c : _connections)
        c->reader = CtiPacket::Reader(config);
}

bool CtiServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (!CtiListen::listen(_server, address, port, QStringLiteral("listen"), error))
        return false;
    _address = address;
    // Asks the server for the port, since a requested port of 0 lets the system choose one.
    // refuseFor() needs the real number to listen there again.
    _port = _server.serverPort();
    return true;
}

// The scenario is stored first because both start methods read it. Calls and conferences already
// running are kept.
void CtiServer::setScenario(const CtiScenario &scenario)
{
    _scenario = scenario;
    startCallScript();
    startConferenceScripts();
}

// Joins the fields with a bar after every one, the last included: EXIT and "a|b" give "EXIT|ab|".
QString CtiServer::message(const QStringList &fields)
{
    QString out;
    for (const QString &f : fields) {
        QString v = f;
        v.remove('|'); // a value must never add fields
        out += v + '|';
    }
    return out;
}

void CtiServer::log(const QString &line) const
{
    if (_logger)
        _logger(line);
}

// Searches from the newest connection back and skips those that are closing or closed. After a
// client reconnects, pushed messages therefore go to the new link even if the old record is still
// there. The pointer is good only until that connection ends.
CtiServer::Connection *CtiServer::current() const
{
    for (auto it = _connections.rbegin(); it != _connections.rend(); ++it) {
        if ((*it)->socket && (*it)->socket->state() == QAbstractSocket::ConnectedState)
            return it->get();
    }
    return nullptr;
}

bool CtiServer::isConnected() const
{
    return current() != nullptr;
}

QStringList CtiServer::loggedIn() const
{
    const Connection *c = current();
    if (!c)
        return {};
    QStringList out(c->loggedIn.begin(), c->loggedIn.end());
    out.sort();
    return out;
}

void CtiServer::onNewConnection()
{
    // One signal may stand for several waiting clients, so the queue is emptied each time.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        // Catches clients that were already queued when refuseFor() closed the listening socket.
        if (_refusing) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Turns off the delay that TCP uses to gather small writes, so short messages and split
        // pieces leave promptly.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ++_accepted;
        auto conn = std::make_unique<Connection>(socket, _config);
        // The record lives on the heap, so this address stays the same when the list grows or
        // loses other entries, and the readyRead handler can hold it.
        Connection *c = conn.get();
        _connections.push_back(std::move(conn));
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { onReadyRead(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        log(QStringLiteral("--- connected %1:%2")
                .arg(socket->peerAddress().toString())
                .arg(socket->peerPort()));
        emit clientConnected();
    }
}

void CtiServer::onDisconnected(QTcpSocket *socket)
{
    log(QStringLiteral("--- disconnected"));
    // The readyRead handler holds a bare pointer to the record erased below, so it must be cut off
    // first.
    socket->disconnect(this);
    const auto it = std::find_if(_connections.begin(), _connections.end(),
                                 [socket](const auto &c) { return c->socket == socket; });
    if (it != _connections.end())
        _connections.erase(it);
    // The socket is still emitting its signal here, so it can only be deleted later.
    socket->deleteLater();
    emit clientDisconnected();
}

void CtiServer::onReadyRead(Connection *c)
{
    // Kept apart from the record because handling a message may destroy the record. The check
    // after handle() compares the address of the record without reading through it.
    QPointer<QTcpSocket> socket = c->socket;
    if (!socket)
        return;
    c->reader.append(socket->readAll());
    // One read may bring several packets or only part of one. The loop goes on until the reader
    // has no whole packet left, and the rest waits for the next readyRead.
    for (;;) {
        bool dropped = false;
        const std::optional<QByteArray> packet = c->reader.next(&dropped);
        if (dropped)
            log(QStringLiteral("--- dropped a 13-byte prefix with a size out of range"));
        if (!packet)
            break;
        const std::optional<QString> text = Blender::unblend(*packet);
        if (!text) {
            log(QStringLiteral("--- dropped a packet that does not unscramble"));
            // The reader has already cut this packet out by its announced size, so reading goes on
            // at the packet after it.
            continue;
        }
        handle(c, *text);
        // Handling may close the connection and drop its record.
        if (!socket || std::none_of(_connections.begin(), _connections.end(),
                                    [c](const auto &p) { return p.get() == c; }))
            break;
    }
}

// The text is recorded and announced before it is answered. Only the log line is masked: _received
// and the signal carry the text as it came, and waitForReceived() matches against that.
void CtiServer::handle(Connection *c, const QString &text)
{
    log(QStringLiteral("<<< ") + masked(text));
    _received << text;
    emit messageReceived(text);
    const QStringList fields = stripEnds(text).split('|');
    // split() gives at least one field even for an empty text, so index 0 exists. Later fields are
    // read with value(), which gives an empty string when they are missing.
    const QString &type = fields[0];
    if (type == QLatin1String("LOGI1") || type == QLatin1String("LOGI2")) {
        answerLogin(c, fields, type == QLatin1String("LOGI1"));
    } else if (type == QLatin1String("LOGO1")) {
        const QString account = fields.value(1);
        const CtiAccountScript &script = _scenario.account(account);
        // Must follow the same rule as answerLogin(), so that the logout names the connection id
        // given at login: "C1001" for account 1001 without a scripted one.
        const QString conn = script.connection.isEmpty() ? QStringLiteral("C") + account : script.connection;
        c->loggedIn.remove(account);
        sendTo(c,
               message({QStringLiteral("LOGOUT"), conn, account, QStringLiteral("OK"), QStringLiteral("0")}));
        // The close comes after the answer, and disconnectFromHost() still writes out waiting data
        // before it closes.
        if (_scenario.closeOnLogout && c->socket)
            c->socket->disconnectFromHost();
    } else if (type == QLatin1String("send1") && (_scenario.autoRespond || _scenario.conferenceHangup)) {
        autoRespond(c, fields);
    }
}

// The result comes from the scenario alone; the third field of the request is not looked at. A
// SILENT account gets no answer and does not count as logged in.
void CtiServer::answerLogin(Connection *c, const QStringList &fields, bool primary)
{
    const QString account = fields.value(1);
    const CtiAccountScript &script = _scenario.account(account);
    if (script.login == CtiAccountScript::SILENT) {
        log(QStringLiteral("--- no login answer for %1").arg(account));
        return;
    }
    const QString conn = script.connection.isEmpty() ? QStringLiteral("C") + account : script.connection;
    const QString answer = message({primary ? QStringLiteral("LOGIN") : QStringLiteral("LOGIN1"), conn,
                                    account, script.login, QStringLiteral("2"), QStringLiteral("5"),
                                    QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1024")});
    const bool pass = script.login == QLatin1String("PASS");
    // The record may be gone when a delayed answer falls due, so the closure holds the socket and
    // looks the record up again. The account joins loggedIn only now, so with a delayMs of 3000
    // the scripts see it as logged in after those 3 seconds, not at the request.
    auto deliver = [this, socket = c->socket, account, answer, pass] {
        for (auto &conn : _connections) {
            if (conn->socket && conn->socket == socket) {
                if (pass)
                    conn->loggedIn.insert(account);
                sendTo(conn.get(), answer);
                return;
            }
        }
    };
    if (script.delayMs > 0)
        Clock::instance().callLater(script.delayMs, c->socket, deliver);
    else
        deliver();
}

// Conference members are served first, and with conferenceHangup alone nothing else is. Field 1
// holds the call's reference number and field 6 the action; an unknown reference or action gets no
// answer.
void CtiServer::autoRespond(Connection *c, const QStringList &fields)
{
    if (answerConferenceCommand(fields.value(1), fields.value(6)) || !_scenario.autoRespond)
        return;
    if (fields.value(1) == QLatin1String("JNXCTIREG1") && fields.value(4) == QLatin1String("MAKECALL")) {
        sendTo(c, message({QStringLiteral("MAKECALLRESULT"),
                           QStringLiteral("status=0&result=Request accepted")}));
        // For this request field 6 is the account and field 9 the number to call. The new call is
        // live from here on, so later commands with its reference number find it.
        const CtiCall call = newCall(fields.value(6), fields.value(9));
        outboundStart(call);
        status(call, QStringLiteral("CONNECT"), call.number);
        return;
    }
    const auto it = _liveCalls.find(fields.value(1));
    if (it == _liveCalls.end())
        return;
    // A copy, because endLiveCall() erases the map entry, and a reference number taken from the
    // entry would vanish with it.
    const CtiCall call = it->second;
    const QString action = fields.value(6);
    if (action == QLatin1String("HANGUP") || action == QLatin1String("REJECT")) {
        endLiveCall(call.messagingRefNum, QStringLiteral("Ended by the user"));
    } else if (action == QLatin1String("VOICEMAIL")) {
        status(call, QStringLiteral("VM"));
        endLiveCall(call.messagingRefNum, QStringLiteral("Sent to voicemail"));
    } else if (action == QLatin1String("HOLDON")) {
        status(call, QStringLiteral("HOLD_ON"));
    } else if (action == QLatin1String("HOLDOFF")) {
        status(call, QStringLiteral("HOLD_OFF"));
    } else if (action == QLatin1String("RECON")) {
        status(call, QStringLiteral("RECSTART"));
    } else if (action == QLatin1String("RECOFF")) {
        status(call, QStringLiteral("RECSTOP"));
    } else if (action == QLatin1String("VIP")) {
        status(call, QStringLiteral("CONNECT"), call.jnxNum);
    } else if (action.startsWith(QLatin1String("XFER^"))) {
        // The target follows the caret: "XFER^5551234" reports 5551234. A transfer ends the call
        // here, whereas MEETME below only reports a status and leaves it live.
        status(call, QStringLiteral("XFER"), action.section('^', 1, 1));
        endLiveCall(call.messagingRefNum, QStringLiteral("Transferred"));
    } else if (action.startsWith(QLatin1String("MEETME^"))) {
        status(call, QStringLiteral("MEETME"), action.section('^', 1, 1));
    }
}

// True means that the packet was handed to the socket, not that the client has read it. Without a
// connected socket, or when the text cannot be blended, nothing is logged or sent.
bool CtiServer::sendTo(Connection *c, const QString &text)
{
    if (!c || !c->socket || c->socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const std::optional<QByteArray> packet = Blender::blend(text);
    if (!packet)
        return false;
    log(QStringLiteral(">>> ") + text);
    c->socket->write(*packet);
    c->socket->flush();
    return true;
}

bool CtiServer::sendText(const QString &text)
{
    return sendTo(current(), text);
}

// Sends one packet in pieces to exercise a client that must put it together again. It returns
// after the first piece, so anything sent to the same client before the last piece lands inside
// this packet.
bool CtiServer::sendSplit(const QString &text, const QList<int> &offsets, int pauseMs)
{
    Connection *c = current();
    if (!c)
        return false;
    const std::optional<QByteArray> packet = Blender::blend(text);
    if (!packet)
        return false;
    QList<int> cuts;
    // Offsets outside the packet and repeated ones are ignored. For a packet of 40 bytes, the
    // offsets 20, 5, 20 and 99 leave cuts at 5, 20 and 40, so pieces of 5, 15 and 20 bytes.
    for (int o : offsets) {
        if (o > 0 && o < packet->size() && !cuts.contains(o))
            cuts << o;
    }
    std::sort(cuts.begin(), cuts.end());
    cuts << int(packet->size());
    log(QStringLiteral(">>> (in %1 pieces) ").arg(cuts.size()) + text);
    int from = 0;
    for (int i = 0; i < cuts.size(); ++i) {
        const QByteArray piece = packet->mid(from, cuts[i] - from);
        from = cuts[i];
        // The later pieces hold the socket and their own bytes, not the record, which may be gone
        // by then. Piece i goes out after i times pauseMs, which keeps the order.
        QPointer<QTcpSocket> socket = c->socket;
        auto write = [socket, piece] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(piece);
                socket->flush();
            }
        };
        if (i == 0)
            write();
        else
            QTimer::singleShot(pauseMs * i, socket, write); // real time: the pieces must reach the peer apart
    }
    return true;
}

// Collects all packets and writes them at once, so that the client may get several in one read. If
// one text cannot be blended, none is sent.
bool CtiServer::sendMany(const QStringList &texts)
{
    Connection *c = current();
    if (!c)
        return false;
    QByteArray all;
    for (const QString &t : texts) {
        const std::optional<QByteArray> packet = Blender::blend(t);
        if (!packet)
            return false;
        log(QStringLiteral(">>> (bundled) ") + t);
        all += *packet;
    }
    c->socket->write(all);
    c->socket->flush();
    return true;
}

bool CtiServer::sendCorrupt(CtiPacket::Corrupt kind)
{
    const std::optional<QByteArray> bytes = CtiPacket::corrupt(kind, _config);
    if (!bytes)
        return false;
    log(QStringLiteral(">>> (corrupt packet of %1 bytes)").arg(bytes->size()));
    return sendRaw(*bytes);
}

bool CtiServer::sendRaw(const QByteArray &bytes)
{
    Connection *c = current();
    if (!c)
        return false;
    c->socket->write(bytes);
    c->socket->flush();
    return true;
}

void CtiServer::closeConnection()
{
    if (Connection *c = current()) {
        log(QStringLiteral("--- closing the connection"));
        c->socket->disconnectFromHost();
    }
}

void CtiServer::dropConnection()
{
    if (Connection *c = current()) {
        log(QStringLiteral("--- dropping the connection"));
        // Ends the link at once and throws away unsent data, unlike closeConnection(). It runs
        // onDisconnected(), which frees the record, so nothing may use it afterwards.
        c->socket->abort();
    }
}

// Stops listening for the given time but leaves existing connections open. Afterwards it listens
// on the address and port that listen() saved; if that fails, it is only logged and not tried
// again.
void CtiServer::refuseFor(qint64 ms)
{
    log(QStringLiteral("--- refusing connections for %1 ms").arg(ms));
    _refusing = true;
    _server.close();
    _refuseTimer.start(ms, [this] {
        _refusing = false;
        if (!_server.isListening() && !_server.listen(_address, _port))
            log(QStringLiteral("--- cannot listen again: %1").arg(_server.errorString()));
        else
            log(QStringLiteral("--- accepting connections again"));
    });
}

// The extra text passes through message(), so it stays a single field even if it holds a bar. The
// same goes for the four senders below.
bool CtiServer::sendExit(const QString &extra)
{
    return sendText(message({QStringLiteral("EXIT"), extra}));
}

bool CtiServer::sendMessage(const QString &text)
{
    return sendText(message({QStringLiteral("MESSAGE"), text}));
}

bool CtiServer::sendUpdate(const QString &extra)
{
    return sendText(message({QStringLiteral("UPDATE"), extra}));
}

bool CtiServer::sendForceUpdate(const QString &extra)
{
    return sendText(message({QStringLiteral("FORCEUPDATE"), extra}));
}

bool CtiServer::sendMakeCallResult(const QString &result)
{
    return sendText(message({QStringLiteral("MAKECALLRESULT"), result}));
}

// Creates a call and enters it as live, but sends nothing. The reference number is a running
// counter and the other numbers derive from it: 123456 gives pID 40000 + 3456 = 43456 and domainID
// 700000 + 23456 = 723456.
CtiCall CtiServer::newCall(const QString &account, const QString &number, const QString &contactInfo)
{
    const quint64 n = _nextRef++;
    CtiCall call;
    call.number = number;
    call.messagingRefNum = QString::number(n);
    call.system = QStringLiteral("3");
    call.pID = QString::number(40000 + n % 10000);
    call.jnxNum = account;
    call.contactInfo = contactInfo;
    call.domainID = QString::number(700000 + n % 100000);
    _liveCalls[call.messagingRefNum] = call;
    return call;
}

// Ended calls are found too, so a test can still look up or send messages about a call after its
// end.
std::optional<CtiCall> CtiServer::call(const QString &messagingRefNum) const
{
    if (const auto it = _liveCalls.find(messagingRefNum); it != _liveCalls.end())
        return it->second;
    if (const auto it = _endedCalls.find(messagingRefNum); it != _endedCalls.end())
        return it->second;
    return std::nullopt;
}

namespace {

// Field order of the start messages. They carry contactInfo and domainID, which the later messages
// built on idFields() leave out.
QStringList startFields(const QString &type, const CtiCall &c)
{
    return {type, c.number, c.messagingRefNum, c.system, c.pID, c.jnxNum, c.contactInfo, c.domainID};
}

QStringList idFields(const QString &type, const CtiCall &c)
{
    return {type, c.number, c.messagingRefNum, c.system, c.pID, c.jnxNum};
}

} // namespace

bool CtiServer::callStart(const CtiCall &call)
{
    return sendText(message(startFields(QStringLiteral("CALLSTART"), call)));
}

bool CtiServer::outboundStart(const CtiCall &call)
{
    return sendText(message(startFields(QStringLiteral("OUTBOUNDSTART"), call)));
}

bool CtiServer::faxStart(const CtiCall &call)
{
    return sendText(message(startFields(QStringLiteral("FAXSTART"), call)));
}

bool CtiServer::faxOutStart(const CtiCall &call)
{
    return sendText(message(startFields(QStringLiteral("FAXOUTSTART"), call)));
}

bool CtiServer::meetMeStart(const CtiCall &call)
{
    return sendText(message(startFields(QStringLiteral("MEETMESTART"), call)));
}

bool CtiServer::status(const CtiCall &call, const QString &statusText, const QString &extra1,
                       const QString &extra2)
{
    // Empty extras keep their places, so a status has nine fields whichever of them are used.
    return sendText(message(idFields(QStringLiteral("STATUS"), call) << statusText << extra1 << extra2));
}

// The first status goes out at once and the others follow at multiples of stepMs: three statuses
// with a step of 200 go at 0, 200 and 400 ms.
void CtiServer::statusSequence(const CtiCall &call, const QStringList &statuses, qint64 stepMs)
{
    for (int i = 0; i < statuses.size(); ++i) {
        const QString s = statuses[i];
        if (i == 0)
            status(call, s);
        else
            Clock::instance().callLater(stepMs * i, this, [this, call, s] { status(call, s); });
    }
}

// Updates the records even when no client is connected to hear of it. The argument must be the
// caller's own copy, because the stored call and the stored member are erased before the message
// is built from it.
bool CtiServer::callEnd(const CtiCall &call)
{
    retire(call.messagingRefNum);
    // A member's leg that ends leaves its conference, however the end was asked for.
    forgetMember(call.messagingRefNum);
    return sendText(message(idFields(QStringLiteral("CALLEND"), call)));
}

// Only sends the text and leaves the records alone; endLiveCall() uses it right after callEnd().
bool CtiServer::callEndStatus(const CtiCall &call, const QString &info)
{
    return sendText(message(idFields(QStringLiteral("CALLENDSTATUS"), call) << info));
}

bool CtiServer::faxEnd(const CtiCall &call, const QString &extra1)
{
    retire(call.messagingRefNum);
    return sendText(message(idFields(QStringLiteral("FAXEND"), call) << extra1));
}

bool CtiServer::sendNak(const CtiCall &call, const QString &error)
{
    // The reference number stands at characters 15 to 24 of the result, before the first "-".
    const QString result = QStringLiteral("send1 refused: ") +
                           call.messagingRefNum.leftJustified(10, ' ', true) +
                           QStringLiteral("-command refused");
    // A refused command ends the call in the records, so later commands for it are no longer
    // answered.
    retire(call.messagingRefNum);
    return sendText(message({QStringLiteral("SEND"), QStringLiteral("NAK"), error, call.jnxNum, result}));
}

QList<CtiCall> CtiServer::meetMe(const QString &confId, const QString &account,
                                 const QList<QPair<QString, QString>> &membersAndRoles)
{
    QList<CtiCall> members;
    for (const auto &[number, role] : membersAndRoles)
        members << confJoin(confId, account, number, role, QStringLiteral("Member %1").arg(number));
    return members;
}

CtiCall CtiServer::confJoin(const QString &confId, const QString &account, const QString &number,
                            const QString &role, const QString &contactInfo)
{
    // Creates the conference on its first join. The account is set on each join, so the latest one
    // given counts.
    CtiConference &conf = _conferences[confId];
    conf.id = confId;
    conf.account = account;
    const CtiCall member = newCall(account, number, contactInfo);
    // members and roles are parallel lists, and forgetMember() relies on equal indexes. Both are
    // filled before the messages go out, so a command that answers them already finds the member.
    conf.members << member;
    conf.roles << role;
    meetMeStart(member);
    status(member, QStringLiteral("MEETMESTATUS"), confId, role);
    return member;
}

QList<CtiCall> CtiServer::confJoinMany(const QString &confId, const QString &account, int count,
                                       const QStringList &roles)
{
    // Some callers come with a name, some with their number only.
    static const QStringList names = {QStringLiteral("Ada Lovelace"),
                                      QStringLiteral("Grace Hopper"),
                                      QStringLiteral(""),
                                      QStringLiteral("Alan Turing"),
                                      QStringLiteral("Edsger Dijkstra"),
                                      QStringLiteral("Barbara Liskov"),
                                      QStringLiteral(""),
                                      QStringLiteral("Donald Knuth")};
    // Serves only to lend its role() rule, so joins by hand and scripted ones hand out roles
    // alike.
    CtiConferenceScript turns;
    turns.roles = roles;
    QList<CtiCall> joined;
    for (int i = 0; i < count; ++i) {
        const auto it = _conferences.find(confId);
        // Counted again for each join, because confJoin() adds a member. With two members present
        // and no roles given, the next one has index 2 and becomes MEM; an empty conference starts
        // with MOD again.
        const int n = it == _conferences.end() ? 0 : int(it->second.members.size());
        // Read before newCall() uses the counter, so the number ends in the last six digits of the
        // member's reference number: 1000123 gives 5553000123.
        const QString number =
            QStringLiteral("5553%1").arg(quint64(_nextRef % 1000000), 6, 10, QLatin1Char('0'));
        joined << confJoin(confId, account, number, turns.role(n), names[n % names.size()]);
    }
    return joined;
}

bool CtiServer::confLeave(const QString &messagingRefNum)
{
    for (const auto &[id, conf] : _conferences) {
        for (const CtiCall &m : conf.members) {
            if (m.messagingRefNum == messagingRefNum) {
                // callEnd() removes the member from the list being walked and may erase the whole
                // conference. Hence the copy, and the return without another step of the loop.
                const CtiCall member = m;
                return callEnd(member);
            }
        }
    }
    return false;
}

void CtiServer::forgetMember(const QString &messagingRefNum)
{
    for (auto it = _conferences.begin(); it != _conferences.end(); ++it) {
        CtiConference &conf = it->second;
        for (int i = 0; i < conf.members.size(); ++i) {
            if (conf.members[i].messagingRefNum != messagingRefNum)
                continue;
            // Both lists lose the same index, so that the remaining members keep their roles.
            conf.members.removeAt(i);
            conf.roles.removeAt(i);
            // A conference ends with its last member, and its recording flag goes too. After the
            // erase neither the iterator nor conf may be used, so the method returns at once.
            if (conf.members.isEmpty())
                _conferences.erase(it);
            return;
        }
    }
}

// A negative count empties the conference. The result is the number that really left, so asking 5
// of 3 members to leave gives 3.
int CtiServer::confLeaveFirst(const QString &confId, int count)
{
    int left = 0;
    while (count < 0 || left < count) {
        // Looked up anew each round because the last leave erases the conference. The loop ends
        // even without a client, since callEnd() removes the member before it tries to send.
        const auto it = _conferences.find(confId);
        if (it == _conferences.end() || it->second.members.isEmpty())
            break;
        confLeave(it->second.members.first().messagingRefNum);
        ++left;
    }
    return left;
}

bool CtiServer::confRecord(const QString &confId, bool on)
{
    const auto it = _conferences.find(confId);
    if (it == _conferences.end() || it->second.members.isEmpty())
        return false;
    // The flag changes even if the status cannot be sent. The status is reported on the first
    // member's leg and carries the conference id.
    it->second.recording = on;
    return status(it->second.members.first(), on ? QStringLiteral("RECSTART") : QStringLiteral("RECSTOP"),
                  confId);
}

std::optional<CtiConference> CtiServer::conference(const QString &confId) const
{
    const auto it = _conferences.find(confId);
    if (it == _conferences.end())
        return std::nullopt;
    return it->second;
}

QStringList CtiServer::conferenceIds() const
{
    QStringList ids;
    for (const auto &entry : _conferences)
        ids << entry.first;
    return ids;
}

// Returns true for every command on a member's leg, also for actions it does nothing about, so
// autoRespond() does not treat the leg as an ordinary call.
bool CtiServer::answerConferenceCommand(const QString &ref, const QString &action)
{
    for (const auto &[id, conf] : _conferences) {
        const bool member = std::any_of(conf.members.cbegin(), conf.members.cend(),
                                        [&](const CtiCall &m) { return m.messagingRefNum == ref; });
        if (!member)
            continue;
        if (action == QLatin1String("HANGUP"))
            confLeave(ref);
        else if (action == QLatin1String("RECON") || action == QLatin1String("RECOFF"))
            confRecord(id, action == QLatin1String("RECON"));
        // Leaving may have erased the conference that id and conf refer to, so the loop must stop
        // here.
        return true;
    }
    return false;
}

void CtiServer::startConferenceScripts()
{
    // A new owner for each scenario; the steps scheduled below and in runConferenceScript() name
    // it as their context. The assignment destroys the previous owner.
    _conferenceScripts = std::make_unique<QObject>();
    for (const CtiConferenceScript &script : _scenario.conferences)
        Clock::instance().callLater(script.startMs, _conferenceScripts.get(),
                                    [this, script] { runConferenceScript(script); });
}

// Plans all joins, the recording and the leaves at once, counted from the moment the account is
// found logged in. Three members with joinEveryMs 500, stayMs 2000 and leaveEveryMs 500 join at 0,
// 500 and 1000, are recorded from 1000 to 3000 and leave at 3000, 3500 and 4000.
void CtiServer::runConferenceScript(const CtiConferenceScript &script)
{
    QObject *owner = _conferenceScripts.get();
    // The conference begins once its account is logged in.
    if (!loggedIn().contains(script.account)) {
        // Looks again every 250 ms for as long as the account is not logged in.
        Clock::instance().callLater(250, owner, [this, script] { runConferenceScript(script); });
        return;
    }
    const QString id = script.id;
    for (int i = 0; i < script.members; ++i) {
        Clock::instance().callLater(script.joinEveryMs * i, owner, [this, script] {
            confJoinMany(script.id, script.account, 1, script.roles);
        });
    }
    // The first member joins at 0, so the last one is in after members - 1 steps; max() keeps this
    // at 0 for an empty conference.
    const qint64 allIn = script.joinEveryMs * std::max(0, script.members - 1);
    if (script.record)
        Clock::instance().callLater(allIn, owner, [this, id] { confRecord(id, true); });
    if (script.stayMs < 0)
        return;
    const qint64 leaving = allIn + script.stayMs;
    if (script.record)
        Clock::instance().callLater(leaving, owner, [this, id] { confRecord(id, false); });
    // Each step removes whoever is first at that time. If a member has hung up earlier, the last
    // step finds nobody and does nothing.
    for (int i = 0; i < script.members; ++i)
        Clock::instance().callLater(leaving + script.leaveEveryMs * i, owner,
                                    [this, id] { confLeaveFirst(id, 1); });
}

CtiCall CtiServer::scriptedInboundCall(const QString &account, const QString &number,
                                       const QString &contactInfo, qint64 durationMs)
{
    const CtiCall c = newCall(account, number, contactInfo);
    callStart(c);
    // A server bound to every interface has no single address to name, so the loopback address
    // stands in.
    const QString recordingHost = _address.isNull() || _address == QHostAddress::Any
                                      ? QStringLiteral("127.0.0.1")
                                      : _address.toString();
    // The status comes after 1500 ms or half the duration, whichever is less: 10000 gives 1500 and
    // 2000 gives 1000. So it precedes the hang-up even in short calls.
    Clock::instance().callLater(std::min<qint64>(1500, durationMs / 2), this, [this, c, recordingHost] {
        if (_liveCalls.count(c.messagingRefNum))
            status(c, QStringLiteral("CALLING"), recordingHost);
    });
    Clock::instance().callLater(durationMs, this, [this, c] {
        // The client may have ended the call already; then nothing more is sent.
        if (_liveCalls.count(c.messagingRefNum))
            endLiveCall(c.messagingRefNum, QStringLiteral("Caller hung up"));
    });
    return c;
}

// Moves a call from the live to the ended ones. An unknown or already ended reference changes
// nothing, so it may be called again for the same call.
void CtiServer::retire(const QString &ref)
{
    const auto it = _liveCalls.find(ref);
    if (it == _liveCalls.end())
        return;
    _endedCalls[ref] = it->second;
    _liveCalls.erase(it);
}

void CtiServer::endLiveCall(const QString &ref, const QString &info)
{
    const auto it = _liveCalls.find(ref);
    if (it == _liveCalls.end())
        return;
    // Copied because callEnd() erases this entry, while callEndStatus() still needs its fields. A
    // second request for the same call finds no entry and sends nothing.
    const CtiCall c = it->second;
    callEnd(c);
    callEndStatus(c, info);
}

void CtiServer::startCallScript()
{
    // Stopped first, so that a new scenario without calls also ends the calls of the earlier one.
    _callScriptTimer.stop();
    if (_scenario.calls.everyMs > 0)
        _callScriptTimer.startRepeating(_scenario.calls.everyMs, [this] { scriptTick(); });
}

void CtiServer::scriptTick()
{
    const QStringList online = loggedIn();
    QStringList candidates;
    // An empty account list means every logged-in account; otherwise only the listed ones that are
    // logged in now, in the listed order.
    for (const QString &a : _scenario.calls.accounts.isEmpty() ? online : _scenario.calls.accounts) {
        if (online.contains(a))
            candidates << a;
    }
    if (candidates.isEmpty())
        return;
    static const QStringList names = {QStringLiteral("Ada Lovelace"), QStringLiteral("Grace Hopper"),
                                      QStringLiteral("Alan Turing"), QStringLiteral(""),
                                      QStringLiteral("Edsger Dijkstra")};
    // One counter turns through both lists and moves on only when a call is made. With two
    // accounts and a count of 5, the account at index 1 and the name at index 0 are taken.
    const QString account = candidates[_callScriptNext % candidates.size()];
    const QString name = names[_callScriptNext % names.size()];
    ++_callScriptNext;
    // The upper bound is exclusive, and seven digits follow 555 in every case.
    const QString number = QStringLiteral("555%1").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
    scriptedInboundCall(account, number, name, _scenario.calls.durationMs);
}

// Texts that came before the call count as well, from index FROM on. To wait for something new,
// pass the number of texts received so far. Returns nothing when the time runs out.
std::optional<QString> CtiServer::waitForReceived(const QRegularExpression &re, int timeoutMs, int from)
{
    std::optional<QString> found;
    pumpUntil(
        [&] {
            for (int i = std::max(0, from); i < _received.size(); ++i) {
                if (re.match(_received[i]).hasMatch()) {
                    found = _received[i];
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool CtiServer::waitForConnection(int timeoutMs)
{
    return pumpUntil([this] { return isConnected(); }, timeoutMs);
}

// Holds at once when no client is connected, even if none ever was.
bool CtiServer::waitForDisconnection(int timeoutMs)
{
    return pumpUntil([this] { return !isConnected(); }, timeoutMs);
}
