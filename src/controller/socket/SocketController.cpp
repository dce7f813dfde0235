/*
 * Keeps one current socket and turns its Qt signals into a link flag, log lines and callbacks.
 * Setting up a socket clears the end flag, and from then on a close, an error or a forced close
 * competes for that flag, so one socket reports at most one end. The link flag changes before a
 * callback runs, so a callback can send or restart at once.
 */
#include "controller/socket/SocketController.h"

#include "data/MainData.h"
#include "util/BlendSocket.h"
#include "util/ParseUtil.h"

#include <QPointer>

SocketController::SocketController(QObject *parent) : QObject(parent) {}

SocketController::~SocketController()
{
    dropSocket();
}

void SocketController::initialize(const QString &host, int port, Actions actions)
{
    // Host and port are stored first because setupSocket reads them from the fields. A second call
    // drops the earlier socket without reporting it as closed.
    _strIP = host;
    _numPort = port;
    _objActions = std::move(actions);
    dropSocket();
    setupSocket();
}

void SocketController::initialize(const QString &host, int port, Callback connected, Callback closed,
                                  DataCallback data, Callback error)
{
    initialize(host, port,
               Actions{std::move(connected), std::move(closed), std::move(data), std::move(error)});
}

void SocketController::setupSocket()
{
    auto *socket = new BlendSocket(this);
    _blendSocket = socket;
    _bolSocketEnded = false;
    connect(socket, &QAbstractSocket::connected, this, [this] {
        // A socket whose end was already reported must not bring the link back up.
        if (!_bolSocketEnded)
            socketConnected();
    });
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        if (takeEnd())
            socketClosed();
    });
    connect(socket, &QIODevice::readyRead, this, [this] { socketData(); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!takeEnd())
            return;
        // A close by the server runs the closed callback although it arrives as an error. Security
        // failures get a log line of their own but share the error callback with the rest.
        switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            socketClosed();
            break;
        case QAbstractSocket::SslHandshakeFailedError:
        case QAbstractSocket::SslInternalError:
        case QAbstractSocket::SslInvalidUserDataError:
            socketSecurityError();
            break;
        default:
            socketError();
            break;
        }
    });
    socket->connectToHost(_strIP, quint16(_numPort));
}

// The signals are cut before abort, which can emit disconnected at once and would report an end
// for a socket that is merely being replaced. The field is cleared first, so the loop in
// socketData sees that its socket is no longer current.
void SocketController::dropSocket()
{
    if (!_blendSocket)
        return;
    BlendSocket *old = _blendSocket;
    _blendSocket = nullptr;
    disconnect(old, nullptr, this, nullptr);
    old->abort();
    // May be inside one of the socket's own notifications.
    old->deleteLater();
}

bool SocketController::takeEnd()
{
    if (_bolSocketEnded)
        return false;
    _bolSocketEnded = true;
    return true;
}

void SocketController::restart()
{
    dropSocket();
    // Nothing sent before the new socket connects could arrive, so nothing may be logged as sent.
    _bolConnected = false;
    setupSocket();
}

void SocketController::send(const QString &text)
{
    if (!_bolConnected || text.isNull() || !_blendSocket)
        return;
    // Only the log gets the masked text; the socket sends the full one.
    MainData::addLog(LOG_SENDING + MainData::maskPassword(text));
    _blendSocket->send(text);
}

void SocketController::forceClose()
{
    if (!_blendSocket)
        return;
    // The end is taken before abort, because abort can emit disconnected at once. That signal then
    // finds the end taken, and socketClosed runs once, from here. If the end was reported earlier,
    // nothing is reported again.
    const bool report = takeEnd();
    _blendSocket->abort();
    if (report)
        socketClosed();
}

void SocketController::socketConnected()
{
    _bolConnected = true;
    MainData::addLog(LOG_CONNECTED);
    if (_objActions.connected)
        _objActions.connected();
}

void SocketController::socketClosed()
{
    _bolConnected = false;
    MainData::addLog(LOG_CLOSED);
    if (_objActions.closed)
        _objActions.closed();
}

void SocketController::socketError()
{
    _bolConnected = false;
    MainData::addLog(LOG_ERROR);
    if (_objActions.error)
        _objActions.error();
}

void SocketController::socketSecurityError()
{
    _bolConnected = false;
    MainData::addLog(LOG_SECURITY_ERROR);
    if (_objActions.error)
        _objActions.error();
}

void SocketController::socketData()
{
    // Qt does not notify again for bytes already buffered, so every complete packet is handled now, and a
    // message that fails is dropped without stranding the ones behind it.
    QPointer<SocketController> self(this);
    QPointer<BlendSocket> socket(_blendSocket);
    // A handler may restart the link, so before each packet the loop checks that its socket is
    // still the current one; packets left in a replaced socket are not read.
    while (self && socket && socket == _blendSocket) {
        const auto text = socket->recv();
        if (!text)
            break;
        try {
            const QVariantMap record = ParseUtil::parse(*text);
            if (_objActions.data)
                _objActions.data(record);
        } catch (...) {
            // A handler that cannot complete leaves the link up; its message is gone.
        }
    }
}
