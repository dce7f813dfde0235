#pragma once
// Server messages to records (fields named by a per-type list) and XML documents to plain records.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QXmlStreamReader;

class ParseUtil {
public:
    ParseUtil() = delete;

    // Message types.
    static inline const QString PACKET_BEAT = QStringLiteral("BEAT");
    static inline const QString PACKET_CALLEND = QStringLiteral("CALLEND");
    static inline const QString PACKET_CALLENDSTATUS = QStringLiteral("CALLENDSTATUS");
    static inline const QString PACKET_CALLSTART = QStringLiteral("CALLSTART");
    static inline const QString PACKET_EXIT = QStringLiteral("EXIT");
    static inline const QString PACKET_FAXEND = QStringLiteral("FAXEND");
    static inline const QString PACKET_FAXSTART = QStringLiteral("FAXSTART");
    static inline const QString PACKET_FAXOUTSTART = QStringLiteral("FAXOUTSTART");
    static inline const QString PACKET_FORCE_UPDATE = QStringLiteral("FORCEUPDATE");
    static inline const QString PACKET_LOGIN = QStringLiteral("LOGIN");
    static inline const QString PACKET_LOGIN1 = QStringLiteral("LOGIN1");
    static inline const QString PACKET_LOGOUT = QStringLiteral("LOGOUT");
    static inline const QString PACKET_MAKECALLRESULT = QStringLiteral("MAKECALLRESULT");
    static inline const QString PACKET_MEETMESTART = QStringLiteral("MEETMESTART");
    static inline const QString PACKET_MESSAGE = QStringLiteral("MESSAGE");
    static inline const QString PACKET_OUTBOUNDSTART = QStringLiteral("OUTBOUNDSTART");
    static inline const QString PACKET_SEND = QStringLiteral("SEND");
    static inline const QString PACKET_STATUS = QStringLiteral("STATUS");
    static inline const QString PACKET_UPDATE = QStringLiteral("UPDATE");

    // Field lists, "|"-separated; position i names the message's field i.
    static inline const QString FORMAT_BEAT = QStringLiteral("type|number|date");
    static inline const QString FORMAT_CALLEND =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum");
    static inline const QString FORMAT_CALLENDSTATUS =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|extra1");
    static inline const QString FORMAT_CALLSTART =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|contactInfo|domainID");
    static inline const QString FORMAT_EXIT = QStringLiteral("type|extra1");
    static inline const QString FORMAT_FAXEND =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|extra1");
    static inline const QString FORMAT_FAXSTART =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|contactInfo|domainID");
    static inline const QString FORMAT_FAXOUTSTART =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|contactInfo|domainID");
    static inline const QString FORMAT_FORCE_UPDATE = QStringLiteral("type|extra1");
    static inline const QString FORMAT_LOGIN =
        QStringLiteral("type|connection|account|result|newMsgs|oldMsgs|newFax|oldFax|mbSize");
    static inline const QString FORMAT_LOGOUT = QStringLiteral("type|connection|account|result|mm");
    static inline const QString FORMAT_MAKECALLRESULT = QStringLiteral("type|result");
    static inline const QString FORMAT_MEETMESTART =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|contactInfo|domainID");
    static inline const QString FORMAT_MESSAGE = QStringLiteral("type|data");
    static inline const QString FORMAT_OUTBOUNDSTART =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|contactInfo|domainID");
    static inline const QString FORMAT_SEND = QStringLiteral("type|nak|error|jnxNum|result");
    static inline const QString FORMAT_STATUS =
        QStringLiteral("type|number|messagingRefNum|system|pID|jnxNum|status|extra1|extra2");
    static inline const QString FORMAT_UPDATE = QStringLiteral("type|extra1");

    // Call status texts.
    static inline const QString CALL_STATUS_START = QStringLiteral("START");
    static inline const QString CALL_STATUS_CALLING = QStringLiteral("CALLING");
    static inline const QString CALL_STATUS_CONNECT = QStringLiteral("CONNECT");
    static inline const QString CALL_STATUS_HOLD_ON = QStringLiteral("HOLD_ON");
    static inline const QString CALL_STATUS_HOLD_OFF = QStringLiteral("HOLD_OFF");
    static inline const QString CALL_STATUS_RECSTART = QStringLiteral("RECSTART");
    static inline const QString CALL_STATUS_RECSTOP = QStringLiteral("RECSTOP");
    static inline const QString CALL_STATUS_VM = QStringLiteral("VM");
    static inline const QString CALL_STATUS_FAX = QStringLiteral("FAX");
    static inline const QString CALL_STATUS_XFER = QStringLiteral("XFER");
    static inline const QString CALL_STATUS_MEETME = QStringLiteral("MEETME");
    static inline const QString CALL_STATUS_MEETME_STATUS = QStringLiteral("MEETMESTATUS");
    static inline const QString CALL_STATUS_ADMIN = QStringLiteral("ADMIN");
    static inline const QString CALL_STATUS_CNAM = QStringLiteral("CNAM");
    static inline const QString CALL_STATUS_REJECT = QStringLiteral("REJECT");

    // Login results (server logins and the web password check).
    static inline const QString LOGIN_RESULT_PASS = QStringLiteral("PASS");
    static inline const QString LOGIN_RESULT_BADPW = QStringLiteral("BADPW");
    static inline const QString LOGIN_RESULT_FAIL = QStringLiteral("FAIL");
    static inline const QString LOGIN_RESULT_NO_PRIMARY_LOGIN = QStringLiteral("NO PRIMARY LOGIN");

    // Type text to field list; empty until initialize().
    static QHash<QString, QString> PARSE_FORMATS;

    // Fills PARSE_FORMATS with the 19 known types.
    static void initialize();
    // One received message to its record (logged); an unknown type gives the record {data: text}.
    static QVariantMap parse(const QString &text);
    // The field step alone: the values of TEXT named by FIELDLIST; missing values are empty texts.
    static QVariantMap parseType(const QString &text, const QString &fieldList);

    // The record of the element the reader stands on (a StartElement), read up to its end: its attributes
    // and, under their names, the values of its child elements (a repeated name holds a list).
    static QVariantMap parseXML(QXmlStreamReader &reader);
    // The value of the element the reader stands on: the record of its children, else the record of its
    // attributes, else its trimmed text.
    static QVariant _determineType(QXmlStreamReader &reader);
    // A whole document to the record of its top-level element; nothing when the XML is not well formed.
    static std::optional<QVariantMap> parseXMLDocument(const QByteArray &xml, QString *error = nullptr);
    static std::optional<QVariantMap> parseXMLDocument(const QString &xml, QString *error = nullptr);

    static QString _removeDash(const QString &name);
    static QString _removeUnderscore(const QString &name);

    // Nesting deeper than this is refused rather than recursed into.
    static constexpr int XML_MAX_DEPTH = 256;
};
