#pragma once
// Date texts of the mailbox, call history and server messages, durations, keypad digits, list values, e-mail
// check.

#include <QDateTime>
#include <QString>
#include <QVariant>

class FormatUtil {
public:
    FormatUtil() = delete;

    // "MM/dd/yy hh:mm:ssAM" on the 12-hour clock, from the date's local time.
    static QString formatDateZD(const QDateTime &date);
    // The inverse of formatDateZD; anything else gives an invalid date.
    static QDateTime formatToDateZD(const QString &text);
    // "h:mm:ss" with at least two digits per part; hours are not limited.
    static QString formatTimer(qint64 seconds);
    // Lower-cased, with the letters of a telephone keypad replaced by their keys.
    static QString convertToNumbers(const QString &text);
    // A list stays itself; any other value becomes a list of one.
    static QVariantList FormatToArray(const QVariant &value);
    static bool isValidEmail(const QString &text);

    // The date text of logins, logouts and heartbeats: "Sat Dec 26 00:15:48 GMT+0000 2026" in local time,
    // English names whatever the locale.
    static QString formatDateText(const QDateTime &date);
    // The stamp of call heartbeats, "hh:mm:ss MM-dd-yyyy" with the hour on the 12-hour clock and no marker.
    static QString formatBeatStamp(const QDateTime &date);
};
