#pragma once
// Every message the system sends to the call-control server (logins, logout, call and conference commands,
// make-a-call) and the link's heartbeat.

#include "controller/socket/SocketController.h"
#include "platform/time/Clock.h"

#include <QVariantMap>

class AccountData;

class MainSocket : public SocketController {
    Q_OBJECT
public:
    explicit MainSocket(QObject *parent = nullptr);
    ~MainSocket() override;

    static constexpr int HEARTBEAT_SECONDS = 45;

    // Logins build nothing for an account that is logged in; logout nothing for one that is not.
    void login(const AccountData &account);
    void login2(const AccountData &account);
    void relogin(const AccountData &account);
    void logout(const AccountData &account);

    // Commands; each needs the link up. details: `action` and `data`: a CallDataPtr (for confAction a
    // ConferenceGroupItemDataPtr, whose Meet-Me start record gives the ids) or the start record itself.
    void action(const QVariantMap &details);
    void beat(const QVariantMap &details);
    void confAction(const QVariantMap &details);
    // details: `my`, `to`, `account`, `connection`.
    void makeACall(const QVariantMap &details);

    void nextHeartBeat();
    void heartbeat();
    void cancelHeartBeat();

    // Number of the next heartbeat; never reset.
    int beatCount() const { return _numBeatCount; }
    // The platform texts of the system information, as read when the object was made.
    QString osText() const { return _strOS; }
    QString systemName() const { return _strSystemName; }
    QString myIP() const { return _strMyIP; }
    // Replaces the platform texts (tests need fixed ones).
    void setPlatformTexts(const QString &os, const QString &systemName, const QString &myIP);

    // The system information text of a login, built from the mobile flag now.
    QString _getSystemInfo() const;

protected:
    void socketConnected() override;
    void socketClosed() override;

private:
    void _sendHeartBeat();
    void _sendLogin(const QString &tag, const AccountData &account, bool loggedInMarker);
    void _sendCallCommand(const QVariantMap &details, bool withStamp);
    // FIELDS as one message: each field, the last one too, followed by "|"; a "|" inside a value is dropped.
    static QString _message(const QStringList &fields);
    static QString _dateText();

    int _numHeartBeatTime = HEARTBEAT_SECONDS;
    int _numBeatCount = 0;
    QString _strOS;
    QString _strSystemName;
    QString _strMyIP;
    ClockTimer _heartBeatTimer;
};
