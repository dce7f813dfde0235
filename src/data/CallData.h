/*
 * Holds what is known about a call: the record it started with, its latest status and the details
 * added later. The identifying values are not copied out but looked up in the start record by
 * name, so changing that record changes them too. The public fields are open to any holder of the
 * shared pointer, and nothing here guards or announces a change.
 */
#pragma once
// One live call, from its start message until it has ended and been logged; keyed by ID.

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>

class CallData {
public:
    explicit CallData(const QVariantMap &startData, bool isOutbound = false, bool isFax = false,
                      bool isMeetMe = false);

    // Read from the start record each time.
    QString ID() const { return field("messagingRefNum"); }
    QString number() const { return field("number"); }
    QString contactInfo() const { return field("contactInfo"); }
    QString system() const { return field("system"); }
    QString pID() const { return field("pID"); }
    QString jnxNum() const { return field("jnxNum"); }
    QString domainID() const { return field("domainID"); }
    const QDateTime &date() const { return _date; }

    // ID() reads from this map, so replacing "messagingRefNum" would change the key of a call that
    // is already filed under it.
    QVariantMap startData;
    bool isOutbound = false;
    bool isFax = false;
    bool isMeetMe = false;
    qint64 length = 0;
    // Holds its display state under the key "status"; the constructor sets that to STATUS_CALL.
    QVariantMap curStatus;
    QString customRingtone;
    QString wcID;
    QString wcIP;
    QString wcURL;
    // The stored call-log entry itself, so a later end status changes what the settings file saves.
    std::shared_ptr<QVariantMap> callLog;

    // Display states of a call card (also the names of its status pictures).
    static inline const QString STATUS_CALL = QStringLiteral("call");
    static inline const QString STATUS_SEARCH = QStringLiteral("search");
    static inline const QString STATUS_VOICEMAIL = QStringLiteral("voicemail");
    static inline const QString STATUS_CONNECTED = QStringLiteral("connected");
    static inline const QString STATUS_HOLD = QStringLiteral("hold");
    static inline const QString STATUS_RECORD = QStringLiteral("record");
    static inline const QString STATUS_FAX = QStringLiteral("fax");

    static inline const QString GREEN = QStringLiteral("green");
    static inline const QString RED = QStringLiteral("red");

    static inline const QString BUT_MEETME = QStringLiteral("MEET ME");
    static inline const QString BUT_VIEWINFO = QStringLiteral("VIEW INFO");
    static inline const QString BUT_QUICKREPLY = QStringLiteral("QUICK REPLY");
    static inline const QString BUT_RECORD_START = QStringLiteral("REC START");
    static inline const QString BUT_RECORD_STOP = QStringLiteral("REC STOP");
    static inline const QString BUT_EXPEDITE = QStringLiteral("EXPEDITE");
    static inline const QString BUT_TRANSFER = QStringLiteral("TRANSFER");
    static inline const QString BUT_HANGUP = QStringLiteral("HANGUP");
    static inline const QString BUT_VOICEMAIL = QStringLiteral("VOICEMAIL");
    static inline const QString BUT_HOLD = QStringLiteral("HOLD");
    static inline const QString BUT_RESUME = QStringLiteral("RESUME");
    static inline const QString BUT_DECLINE = QStringLiteral("DECLINE");
    static inline const QString BUT_WC = QStringLiteral("PLAY WC");

private:
    // A missing key gives an empty string, and a numeric value comes back as text, for example 42
    // as "42".
    QString field(const char *name) const { return startData.value(QLatin1String(name)).toString(); }

    // Set once in the constructor and has no setter, so it stays the creation time whatever the
    // status becomes.
    QDateTime _date;
};

using CallDataPtr = std::shared_ptr<CallData>;
