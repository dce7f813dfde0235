/*
 * Turns logins, call commands and heartbeats into separator-delimited text and hands it to the
 * base class, which logs and writes it. Call data arrives as loosely typed variants; the helpers
 * at the top reduce it to three ids, and a command whose data yields none is dropped. A connect
 * arms the heartbeat timer, each heartbeat arms the next, and a close stops the chain. The
 * constructor reads MainData::MOBILE to decide which platform texts to collect, so that flag must
 * be set before the object is made.
 */
#include "controller/socket/MainSocket.h"

#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MainData.h"
#include "util/BlendSocket.h"
#include "util/FormatUtil.h"

#include <QDir>
#include <QNetworkInterface>
#include <QSysInfo>

#include <optional>

namespace {

const QString kSeparator = QStringLiteral("|");

struct CallIds {
    QString id;
    QString system;
    QString pID;
};

// A record that lacks a key still passes: the absent id becomes an empty string and later an empty
// field. Only a record with no keys at all gives nothing.
std::optional<CallIds> idsOfRecord(const QVariantMap &record)
{
    if (record.isEmpty())
        return std::nullopt;
    return CallIds{record.value(QStringLiteral("messagingRefNum")).toString(),
                   record.value(QStringLiteral("system")).toString(),
                   record.value(QStringLiteral("pID")).toString()};
}

// The ids of a call command: from the call's record, or for a conference member from its Meet-Me start.
std::optional<CallIds> callIds(const QVariant &data)
{
    // The pointer type is tested by exact type first; anything else gets its chance as a start
    // record below.
    if (data.metaType() == QMetaType::fromType<CallDataPtr>()) {
        const CallDataPtr call = data.value<CallDataPtr>();
        if (!call)
            return std::nullopt;
        return CallIds{call->ID(), call->system(), call->pID()};
    }
    if (data.canConvert<QVariantMap>())
        return idsOfRecord(data.toMap());
    return std::nullopt;
}

// A member whose Meet-Me start is still empty yields nothing, so confAction sends no command for
// it.
std::optional<CallIds> memberIds(const QVariant &data)
{
    if (data.metaType() == QMetaType::fromType<ConferenceGroupItemDataPtr>()) {
        const ConferenceGroupItemDataPtr member = data.value<ConferenceGroupItemDataPtr>();
        if (!member)
            return std::nullopt;
        return idsOfRecord(member->objMeetMeStart);
    }
    if (data.canConvert<QVariantMap>())
        return idsOfRecord(data.toMap());
    return std::nullopt;
}

// The order of the steps matters. "C:/Users/desk1" becomes "/Users/desk1", then "//desk1", and
// only now is there a double slash for the last step to remove, which leaves "desk1". A home such
// as "/home/desk1" matches no step and stays whole.
QString systemNameOf(QString home)
{
    home.remove(QStringLiteral("C:"));
    home.remove(QStringLiteral("Users"));
    home.remove(QStringLiteral("\\"));
    home.remove(QStringLiteral("//"));
    return home;
}

// Nothing when the platform lists no interface at all.
std::optional<QString> firstInterfaceAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (interfaces.isEmpty())
        return std::nullopt;
    const QList<QNetworkAddressEntry> entries = interfaces.first().addressEntries();
    // An interface without an address leaves the field empty.
    return entries.isEmpty() ? QString() : entries.first().ip().toString();
}

} // namespace

MainSocket::MainSocket(QObject *parent) : SocketController(parent)
{
    _strOS = QSysInfo::prettyProductName();
    if (!MainData::MOBILE) {
        // The lookup decides on both texts: with no interface the system name stays empty too, not
        // just the address.
        if (const auto address = firstInterfaceAddress()) {
            _strSystemName = systemNameOf(QDir::homePath());
            _strMyIP = *address;
        }
    }
}

MainSocket::~MainSocket() = default;

void MainSocket::setPlatformTexts(const QString &os, const QString &systemName, const QString &myIP)
{
    _strOS = os;
    _strSystemName = systemName;
    _strMyIP = myIP;
}

// The mobile form leaves out the system name and ends in a marker. The desktop form puts one space
// between system and name but two between the other parts.
QString MainSocket::_getSystemInfo() const
{
    if (MainData::MOBILE)
        return MainData::APP_VERSION + QStringLiteral("  ") + _strOS + QStringLiteral("  ") + _strMyIP +
               QStringLiteral(" - Mobile");
    return MainData::APP_VERSION + QStringLiteral("  ") + _strOS + QStringLiteral(" ") + _strSystemName +
           QStringLiteral("  ") + _strMyIP;
}

// The fields "A", "B|C" and "" give "A|BC||": the inner separator goes, and the empty field still
// takes its place, so the positions of later fields hold.
QString MainSocket::_message(const QStringList &fields)
{
    QString out;
    for (const QString &field : fields) {
        // The protocol has no escape for the separator: a value must never add a field.
        QString value = field;
        value.remove(kSeparator);
        out += value;
        out += kSeparator;
    }
    return out;
}

QString MainSocket::_dateText()
{
    return FormatUtil::formatDateText(Clock::instance().currentDateTime());
}

// send drops the text while the link is down, so a login asked for too early is lost, not queued.
// The marker, if wanted, follows the date as the last field.
void MainSocket::_sendLogin(const QString &tag, const AccountData &account, bool loggedInMarker)
{
    if (account.loggedIn())
        return;
    QStringList fields{tag, account.username(), account.password(), _getSystemInfo(), _dateText()};
    if (loggedInMarker)
        fields << QStringLiteral("LOGGEDIN");
    send(_message(fields));
}

void MainSocket::login(const AccountData &account)
{
    _sendLogin(QStringLiteral("LOGI1"), account, true);
}

void MainSocket::login2(const AccountData &account)
{
    _sendLogin(QStringLiteral("LOGI2"), account, false);
}

// Shares the LOGI1 tag with login and differs only in lacking the trailing marker.
void MainSocket::relogin(const AccountData &account)
{
    _sendLogin(QStringLiteral("LOGI1"), account, false);
}

// The account must still count as logged in here, so a caller has to clear that state after this
// call, not before it.
void MainSocket::logout(const AccountData &account)
{
    if (!account.loggedIn())
        return;
    send(_message({QStringLiteral("LOGO1"), account.username(), _dateText()}));
}

// Ids 12, sysA and 7 with the action HOLD go out as "send1|12|sysA|7|CTI|0|HOLD|"; a stamp would
// add one more field at the end.
void MainSocket::_sendCallCommand(const QVariantMap &details, bool withStamp)
{
    if (!isConnected())
        return;
    const auto ids = callIds(details.value(QStringLiteral("data")));
    if (!ids)
        return;
    QStringList fields{QStringLiteral("send1"),
                       ids->id,
                       ids->system,
                       ids->pID,
                       QStringLiteral("CTI"),
                       QStringLiteral("0"),
                       details.value(QStringLiteral("action")).toString()};
    if (withStamp)
        fields << FormatUtil::formatBeatStamp(Clock::instance().currentDateTime());
    send(_message(fields));
}

void MainSocket::action(const QVariantMap &details)
{
    _sendCallCommand(details, false);
}

void MainSocket::beat(const QVariantMap &details)
{
    _sendCallCommand(details, true);
}

// The field layout equals that of a call command without stamp; only the source of the ids
// differs.
void MainSocket::confAction(const QVariantMap &details)
{
    if (!isConnected())
        return;
    const auto ids = memberIds(details.value(QStringLiteral("data")));
    if (!ids)
        return;
    send(_message({QStringLiteral("send1"), ids->id, ids->system, ids->pID, QStringLiteral("CTI"),
                   QStringLiteral("0"), details.value(QStringLiteral("action")).toString()}));
}

// The details carry no call record, so the id fields are constants here. The account fills two
// fields in a row, and both numbers pass through convertToNumbers first.
void MainSocket::makeACall(const QVariantMap &details)
{
    if (!isConnected())
        return;
    const QString account = details.value(QStringLiteral("account")).toString();
    send(_message({QStringLiteral("send1"), QStringLiteral("JNXCTIREG1"), QStringLiteral("localhost"),
                   QStringLiteral("00000000"), QStringLiteral("MAKECALL"),
                   details.value(QStringLiteral("connection")).toString(), account, account,
                   FormatUtil::convertToNumbers(details.value(QStringLiteral("my")).toString()),
                   FormatUtil::convertToNumbers(details.value(QStringLiteral("to")).toString())}));
}

// The base runs first, so whatever the connected callback sends goes out before the heartbeat
// chain starts. The first beat is due a full interval after that.
void MainSocket::socketConnected()
{
    SocketController::socketConnected();
    nextHeartBeat();
}

// The timer stops before the closed callback runs, so nothing that callback sets going is
// cancelled afterwards.
void MainSocket::socketClosed()
{
    cancelHeartBeat();
    SocketController::socketClosed();
}

// The cast comes before the product so that it is computed in 64 bits; 45 seconds give 45000
// milliseconds.
void MainSocket::nextHeartBeat()
{
    _heartBeatTimer.start(qint64(_numHeartBeatTime) * 1000, [this] { heartbeat(); });
}

void MainSocket::cancelHeartBeat()
{
    _heartBeatTimer.stop();
}

// socketError is not virtual, so an error passes this class by and leaves the timer armed. The
// check below is what ends the chain in that case.
void MainSocket::heartbeat()
{
    // The socket's own state: after an error the chain ends here until the next connect.
    if (!socket() || socket()->state() != QAbstractSocket::ConnectedState)
        return;
    _sendHeartBeat();
    nextHeartBeat();
}

// The empty first field makes the message start with the separator: beat 3 goes out as "|BEAT|3|",
// then the date. The number is read before the counter goes up, so the first beat carries 0.
void MainSocket::_sendHeartBeat()
{
    const QString date = _dateText();
    const QString message =
        _message({QString(), QStringLiteral("BEAT"), QString::number(_numBeatCount), date});
    ++_numBeatCount;
    send(message);
}
