#pragma once
// The simulated call-control server: accepts the client's scrambled TCP link, answers logins from the
// scenario, and sends whatever a test or the operator asks for (any text, split or bundled packets,
// broken packets, scripted calls and conferences, server notices).

#include "ctisim/CtiPacket.h"
#include "ctisim/CtiScenario.h"
#include "platform/time/Clock.h"
#include "util/AppConfig.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// The ids of one scripted call as the server messages carry them.
struct CtiCall {
    QString number;          // the other party
    QString messagingRefNum; // ten digits
    QString system;
    QString pID;
    QString jnxNum; // the user's account
    QString contactInfo;
    QString domainID;
};

// A Meet-Me conference as the server holds it: its members' legs in joining order, each with its role code.
struct CtiConference {
    QString id;
    QString account;
    QList<CtiCall> members;
    QStringList roles;
    bool recording = false;
};

class CtiServer : public QObject {
    Q_OBJECT
public:
    explicit CtiServer(QObject *parent = nullptr);
    ~CtiServer() override;

    // The keys of the link. Also resets the packet readers of open connections.
    void setConfig(const AppConfig &config);
    bool listen(const QHostAddress &address, quint16 port, QString *error = nullptr);
    quint16 port() const { return _port; }
    void setScenario(const CtiScenario &scenario);
    const CtiScenario &scenario() const { return _scenario; }
    // Receives every log line (received messages with passwords masked, sends, link events).
    void setLogger(std::function<void(const QString &)> logger) { _logger = std::move(logger); }

    // The fields joined into one message text, every field followed by "|".
    static QString message(const QStringList &fields);

    // Link state.
    bool isConnected() const;
    int acceptedCount() const { return _accepted; }
    // Accounts whose login was answered "PASS" on the current connection.
    QStringList loggedIn() const;

    // Everything received, unscrambled, in order (all connections).
    const QStringList &received() const { return _received; }
    void clearReceived() { _received.clear(); }
    // Pumps the event loop (real time) until a message at index >= from matches; gives that message.
    std::optional<QString> waitForReceived(const QRegularExpression &re, int timeoutMs = 5000, int from = 0);
    bool waitForConnection(int timeoutMs = 5000);
    bool waitForDisconnection(int timeoutMs = 5000);

    // Sending to the current connection; false when there is none.
    bool sendText(const QString &text);
    // One packet written in pieces cut at the given byte offsets, with a short real-time pause between.
    bool sendSplit(const QString &text, const QList<int> &offsets, int pauseMs = 30);
    // Several packets in one write.
    bool sendMany(const QStringList &texts);
    bool sendCorrupt(CtiPacket::Corrupt kind);
    bool sendRaw(const QByteArray &bytes);

    // Closes the current connection in order / resets it.
    void closeConnection();
    void dropConnection();
    // Stops listening for ms (one clock), so that connection attempts are refused, then listens again.
    void refuseFor(qint64 ms);
    bool isRefusing() const { return _refusing; }

    // Server notices.
    bool sendExit(const QString &extra = {});
    bool sendMessage(const QString &text);
    bool sendUpdate(const QString &extra = {});
    bool sendForceUpdate(const QString &extra = {});
    bool sendMakeCallResult(const QString &result);

    // Scripted calls. newCall makes fresh ids; the start operations send them.
    CtiCall newCall(const QString &account, const QString &number, const QString &contactInfo = {});
    // A call made by newCall, live or ended.
    std::optional<CtiCall> call(const QString &messagingRefNum) const;
    bool isLive(const QString &messagingRefNum) const { return _liveCalls.count(messagingRefNum) > 0; }
    bool callStart(const CtiCall &call);
    bool outboundStart(const CtiCall &call);
    bool faxStart(const CtiCall &call);
    bool faxOutStart(const CtiCall &call);
    bool meetMeStart(const CtiCall &call);
    bool status(const CtiCall &call, const QString &status, const QString &extra1 = {},
                const QString &extra2 = {});
    // STATUS messages one after another, stepMs apart on the one clock (the first at once).
    void statusSequence(const CtiCall &call, const QStringList &statuses, qint64 stepMs);
    bool callEnd(const CtiCall &call);
    bool callEndStatus(const CtiCall &call, const QString &info);
    bool faxEnd(const CtiCall &call, const QString &extra1 = {});
    // A refused command for the call ("SEND" with "NAK").
    bool sendNak(const CtiCall &call, const QString &error = QStringLiteral("ERR"));
    // A Meet-Me conference: per member a MEETMESTART and its "MEETMESTATUS" (extra1 the conference,
    // extra2 the role "MOD", "MEM" or "LIS").
    QList<CtiCall> meetMe(const QString &confId, const QString &account,
                          const QList<QPair<QString, QString>> &membersAndRoles);
    // One member joins the conference (made when it has none): its MEETMESTART and its "MEETMESTATUS".
    CtiCall confJoin(const QString &confId, const QString &account, const QString &number,
                     const QString &role, const QString &contactInfo = {});
    // count members join at once, numbered on from the conference's size; roles taken in turn (empty: one
    // moderator first, then members).
    QList<CtiCall> confJoinMany(const QString &confId, const QString &account, int count,
                                const QStringList &roles = {});
    // The member's leg ends (its CALLEND); false when no conference holds it.
    bool confLeave(const QString &messagingRefNum);
    // The first count members (all when count < 0) leave in joining order; gives how many left.
    int confLeaveFirst(const QString &confId, int count);
    // The recording starts or stops: "RECSTART" or "RECSTOP" with the conference id on its first leg.
    bool confRecord(const QString &confId, bool on);
    // The conference ends: every member's CALLEND in joining order; gives how many left.
    int confEnd(const QString &confId) { return confLeaveFirst(confId, -1); }
    std::optional<CtiConference> conference(const QString &confId) const;
    // Whether a HANGUP of a member's leg ends it and RECON/RECOFF record (the scenario's conferenceHangup).
    void setConferenceHangup(bool on) { _scenario.conferenceHangup = on; }
    QStringList conferenceIds() const;

    // An inbound call that rings, reaches "CALLING" and hangs up after durationMs (one clock).
    CtiCall scriptedInboundCall(const QString &account, const QString &number, const QString &contactInfo,
                                qint64 durationMs);

signals:
    void messageReceived(const QString &text);
    void clientConnected();
    void clientDisconnected();

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(Connection *c);
    void onDisconnected(QTcpSocket *socket);
    void handle(Connection *c, const QString &text);
    void answerLogin(Connection *c, const QStringList &fields, bool primary);
    void autoRespond(Connection *c, const QStringList &fields);
    bool sendTo(Connection *c, const QString &text);
    Connection *current() const;
    void log(const QString &line) const;
    void startCallScript();
    void startConferenceScripts();
    void runConferenceScript(const CtiConferenceScript &script);
    // A HANGUP, RECON or RECOFF on a conference member's leg; false when the leg is no member.
    bool answerConferenceCommand(const QString &ref, const QString &action);
    void forgetMember(const QString &messagingRefNum);
    void scriptTick();
    void endLiveCall(const QString &ref, const QString &info);
    void retire(const QString &ref);

    AppConfig _config;
    CtiScenario _scenario;
    QTcpServer _server;
    QHostAddress _address;
    quint16 _port = 0;
    std::vector<std::unique_ptr<Connection>> _connections;
    QStringList _received;
    int _accepted = 0;
    bool _refusing = false;
    quint64 _nextRef = 1000000001;
    std::map<QString, CtiCall> _liveCalls;
    std::map<QString, CtiCall> _endedCalls;
    ClockTimer _callScriptTimer;
    ClockTimer _refuseTimer;
    int _callScriptNext = 0;
    std::map<QString, CtiConference> _conferences;
    // Owns the scripted conferences' delayed steps: a new scenario drops them.
    std::unique_ptr<QObject> _conferenceScripts;
    std::function<void(const QString &)> _logger;
};
