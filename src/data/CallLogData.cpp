/*
 * Builds call-log entries and fixes the order of their fields.
 */
#include "data/CallLogData.h"

// The order has to be listed separately because a QVariantMap sorts by key and forgets insertion
// order. create() fills the same thirteen names, so a new field belongs in both places.
const QStringList CallLogData::FIELDS = {NICKNAME, ACCOUNT, CALL_ID, CID,    CONTACT,   LENGTH,  DATE,
                                         STATUS,   INFO,    WC_IP,   WC_URL, DOMAIN_ID, OUTBOUND};

CallLogData::Entry CallLogData::create(const QString &nickname, const QString &account, const QString &callID,
                                       const QString &cid, const QString &contact, qint64 length,
                                       const QDateTime &date, const QString &status, const QString &info,
                                       const QString &wcIP, const QString &wcURL, const QString &domainID,
                                       bool outbound)
{
    return std::make_shared<QVariantMap>(QVariantMap{
        {NICKNAME, nickname},
        {ACCOUNT, account},
        {CALL_ID, callID},
        {CID, cid},
        {CONTACT, contact},
        {LENGTH, length},
        {DATE, date},
        {STATUS, status},
        {INFO, info},
        {WC_IP, wcIP},
        {WC_URL, wcURL},
        {DOMAIN_ID, domainID},
        {OUTBOUND, outbound ? QStringLiteral("true") : QStringLiteral("false")},
    });
}
