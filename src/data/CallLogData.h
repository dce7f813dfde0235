#pragma once
// The call-log entry as the store keeps it: a shared record (the call that made it may still change it), with
// the field names of the settings file's `log` element.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class CallLogData {
public:
    CallLogData() = delete;
    using Entry = std::shared_ptr<QVariantMap>;

    static inline const QString NICKNAME = QStringLiteral("nickname");
    static inline const QString ACCOUNT = QStringLiteral("account");
    static inline const QString CALL_ID = QStringLiteral("callID");
    static inline const QString CID = QStringLiteral("cid");
    static inline const QString CONTACT = QStringLiteral("contact");
    static inline const QString LENGTH = QStringLiteral("length");
    static inline const QString DATE = QStringLiteral("date");
    static inline const QString STATUS = QStringLiteral("status");
    static inline const QString INFO = QStringLiteral("info");
    static inline const QString WC_IP = QStringLiteral("wcIP");
    static inline const QString WC_URL = QStringLiteral("wcURL");
    static inline const QString DOMAIN_ID = QStringLiteral("domainID");
    static inline const QString OUTBOUND = QStringLiteral("outbound");
    // The fields in the order the settings file writes them.
    static const QStringList FIELDS;

    // A new entry as a call end makes it: length a number, date a date, outbound "true" or "false".
    static Entry create(const QString &nickname, const QString &account, const QString &callID,
                        const QString &cid, const QString &contact, qint64 length, const QDateTime &date,
                        const QString &status, const QString &info, const QString &wcIP, const QString &wcURL,
                        const QString &domainID, bool outbound);
};
