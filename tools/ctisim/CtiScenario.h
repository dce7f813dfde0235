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

    QString webAnswer() const;
};

struct CtiCallScript {
    // A scripted inbound call every everyMs (0: none), for the accounts in turn that are logged in.
    qint64 everyMs = 0;
    QStringList accounts;
    // From the start to the caller hanging up.
    qint64 durationMs = 10000;
};

class CtiScenario {
public:
    QMap<QString, CtiAccountScript> accounts;
    CtiAccountScript fallback; // accounts not listed
    bool closeOnLogout = true; // the server closes the link after answering LOGO1
    bool autoRespond = false;  // call commands and make-a-call requests get plausible answers
    CtiCallScript calls;

    const CtiAccountScript &account(const QString &number) const;

    static std::optional<CtiScenario> fromJson(const QByteArray &json, QString *error);
    static std::optional<CtiScenario> load(const QString &file, QString *error);
};
