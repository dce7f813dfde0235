#pragma once
// Owns the current scrambling socket of the server link: connects and replaces it, tracks whether the
// link is up, logs what is sent and every change of the link, and hands each received message on as a
// parsed record.

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class BlendSocket;

class SocketController : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    using DataCallback = std::function<void(const QVariantMap &)>;
    struct Actions {
        Callback connected;
        Callback closed;
        DataCallback data;
        Callback error;
    };

    explicit SocketController(QObject *parent = nullptr);
    ~SocketController() override;

    // Keeps host, port and the callbacks and connects the first socket.
    void initialize(const QString &host, int port, Actions actions);
    void initialize(const QString &host, int port, Callback connected, Callback closed, DataCallback data,
                    Callback error);
    // Drops the current socket without any callback and connects a new one. The link counts as down
    // until the new socket connects.
    void restart();
    // Logs and sends TEXT while the link is up; otherwise does nothing. An empty text is logged and sends no
    // packet; a null text is no message at all.
    void send(const QString &text);
    // Closes the current socket and reports it as closed by the server.
    void forceClose();

    QString ip() const { return _strIP; }
    int port() const { return _numPort; }
    BlendSocket *socket() const { return _blendSocket; }
    bool isConnected() const { return _bolConnected; }

    static inline const QString LOG_SENDING = QStringLiteral(">>>>>>>> SENDING: ");
    static inline const QString LOG_CONNECTED = QStringLiteral("------SOCKET CONNECTED-------");
    static inline const QString LOG_CLOSED = QStringLiteral("VVVVVVSOCKET CLOSEDVVVVVV");
    static inline const QString LOG_ERROR = QStringLiteral("XXXXX SOCKET ERROR XXXXX");
    static inline const QString LOG_SECURITY_ERROR = QStringLiteral("XXXXX SOCKET SECURITY ERROR XXXXX");

protected:
    virtual void socketConnected();
    virtual void socketClosed();
    void socketData();
    void socketError();
    void socketSecurityError();

private:
    void setupSocket();
    void dropSocket();
    // Qt reports a close by the server as an error and then a close; only the first end of a socket counts.
    bool takeEnd();

    BlendSocket *_blendSocket = nullptr;
    Actions _objActions;
    QString _strIP;
    int _numPort = 0;
    bool _bolConnected = false;
    bool _bolSocketEnded = false;
};
