#pragma once
// What the simulated server and web service answer, per account number; read from a small JSON file.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct CtiAccountScript {
    static inline const QString SILENT = QStringLiteral("SILENT");
    static inline const QString NOT_XML = QStringLiteral("NOTXML");
    static inline const QString HTTP_ERROR = QStringLiteral("HTTP500");
    static inline const QString TRUNCATED = QStringLiteral("TRUNCATED");
    static inline const QString NO_MAILBOX = QStringLiteral("NOMAILBOX");

    // Result text of the login answer ("PASS", "BADPW", "FAIL", any other text), or SILENT for no answer.
    QString login = QStringLiteral("PASS");
    // Connection id of an accepted login; empty: "C" followed by the account number.
    QString connection;
    // Wait before the login answer, on the one clock.
    qint64 delayMs = 0;
    // checkpw2.php answer: "PASS", "BADPW", "FAIL", NOT_XML or SILENT; empty: like the login answer.
    QString web;
    // Wait before that answer, on the one clock.
    qint64 webDelayMs = 0;
    // The mailbox items that mail_frontend.php lists, each the text fields of one message element
    // (domainid, msgtype, new, deleted, msgsource, cnam, msgdate, ...), in order.
    QList<QMap<QString, QString>> mailbox;
    // mail_frontend.php answer to a status change of this mailbox: "OK" (the change is made), any other
    // text (a refusal with that msg; nothing changes), NOT_XML, HTTP_ERROR or SILENT; empty: "OK".
    QString mailChange;
    // Wait before that answer, on the one clock; the change is made when it goes out.
    qint64 mailChangeDelayMs = 0;
    // mail_frontend.php answer to LIST: empty (the mailbox with its counters), NOT_XML, HTTP_ERROR,
    // SILENT, TRUNCATED (the answer cut off inside a message), NO_MAILBOX (well-formed, but neither
    // `messages` nor `msg_info`), or any other text (a refusal `<result><msg>TEXT</msg></result>`).
    QString mailList;
    qint64 mailListDelayMs = 0;
    // mail_frontend.php answer to EXPUNGE: empty or "OK" (the deleted items go), any other text (a refusal
    // with that msg; nothing goes), NOT_XML, HTTP_ERROR or SILENT.
    QString mailExpunge;
    qint64 mailExpungeDelayMs = 0;
    // Generated items appended to the mailbox (CtiWeb::generatedMessages).
    int mailboxGenerate = 0;

    QString webAnswer() const;
};

struct CtiCallScript {
    // A scripted inbound call every everyMs (0: none), for the accounts in turn that are logged in.
    qint64 everyMs = 0;
    QStringList accounts;
    // From the start to the caller hanging up.
    qint64 durationMs = 10000;
};

// A scripted Meet-Me conference: once its account is logged in (and startMs has passed), members join one
// every joinEveryMs (a MEETMESTART and its "MEETMESTATUS" each), the recording runs while all are in when
// record is set, and after stayMs (negative: never) they leave one every leaveEveryMs in joining order.
struct CtiConferenceScript {
    QString id;
    QString account;
    int members = 0;
    // Role codes ("MOD", "MEM", "LIS", or any text) taken in turn; empty: one moderator, then members.
    QStringList roles;
    qint64 startMs = 0;
    qint64 joinEveryMs = 500;
    qint64 stayMs = -1;
    qint64 leaveEveryMs = 500;
    bool record = false;

    QString role(int index) const;
};

class CtiScenario {
public:
    QMap<QString, CtiAccountScript> accounts;
    CtiAccountScript fallback; // accounts not listed
    bool closeOnLogout = true; // the server closes the link after answering LOGO1
    bool autoRespond = false;  // call commands and make-a-call requests get plausible answers
    CtiCallScript calls;
    // The log submission's answer: empty "OK", CtiAccountScript::SILENT or HTTP_ERROR, sent after
    // logDelayMs on the one clock.
    QString logAnswer;
    qint64 logDelayMs = 0;
    QList<CtiConferenceScript> conferences;
    // A HANGUP of a conference member's leg ends the leg (its CALLEND), and RECON/RECOFF on it record the
    // conference; also with autoRespond.
    bool conferenceHangup = false;

    const CtiAccountScript &account(const QString &number) const;

    static std::optional<CtiScenario> fromJson(const QByteArray &json, QString *error);
    static std::optional<CtiScenario> load(const QString &file, QString *error);
};
