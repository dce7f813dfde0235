/*
 * Turns dates, durations, keypad letters and loose values into the forms the rest of the program
 * exchanges, and reads one of the date forms back. The formatters convert to local time first and
 * return an empty text for an invalid date. Parsing splits the text, checks each field, builds a
 * wall-clock date and time, and then asks localDateTime which moment that names, which falls back
 * to firstValidLocal when the zone skips that time. Nothing is kept between calls.
 */
#include "util/FormatUtil.h"

#include <QStringList>

#include <optional>

namespace {

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int hour12(int hour)
{
    // Hours 0 and 12 both leave remainder 0 and are shown as 12, while 15 becomes 3.
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

// Whole-number field of a date text; nothing but digits is accepted.
std::optional<int> number(const QString &text)
{
    // Four digits at most keep the value within 9999, so toInt cannot overflow.
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    // toInt alone would also take a sign or surrounding spaces, as in "+5".
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return text.toInt();
}

// A wall-clock time that the local zone skips (the hour a clock springs forward) becomes the first one it
// shows after the gap. Gaps are found by the local time being invalid, so the search needs no zone rules.
QDateTime firstValidLocal(const QDate &date, const QTime &time)
{
    const QDateTime wall(date, time, Qt::UTC); // the wall-clock value only, free of any gap
    const auto localAt = [&](qint64 secs) {
        const QDateTime w = wall.addSecs(secs);
        return QDateTime(w.date(), w.time(), Qt::LocalTime);
    };
    // From here on skipped is an offset whose local time is invalid and shown is the one being
    // tried. Doubling from one hour finds a valid time past the gap, and the search gives up with
    // an invalid date once the next step would exceed four days.
    qint64 skipped = 0; // invalid
    qint64 shown = 3600;
    while (!localAt(shown).isValid()) {
        skipped = shown;
        shown *= 2;
        if (shown > 4 * 24 * 3600)
            return {};
    }
    // Halves the range while keeping skipped invalid and shown valid, so it ends on the first
    // valid second. With clocks jumping from 02:00 to 03:00, 02:30 starts with the range 0 to 3600
    // and closes in on 1800, which is 03:00.
    while (shown - skipped > 1) {
        const qint64 mid = skipped + (shown - skipped) / 2;
        (localAt(mid).isValid() ? shown : skipped) = mid;
    }
    return localAt(shown);
}

// The moment a wall-clock time names in the local zone. A time the zone shows twice (the hour a clock falls
// back) is its first occurrence: the offsets of the day before and the day after are both tried, rather
// than leaving the choice to the C library, whose pick depends on earlier calls.
QDateTime localDateTime(const QDate &date, const QTime &time)
{
    const QDateTime wall(date, time, Qt::UTC);
    std::optional<QDateTime> first;
    for (const int days : {-1, 1}) {
        const QDateTime near(date.addDays(days), time, Qt::LocalTime);
        if (!near.isValid())
            continue;
        // Wall holds the clock reading as if it were UTC, so subtracting a candidate offset gives
        // the real moment. At 01:30 on a day going from UTC-4 to UTC-5, the candidates are 05:30
        // and 06:30 UTC; both show 01:30 and the earlier is kept.
        const QDateTime moment = wall.addSecs(-near.offsetFromUtc());
        const QDateTime shown = moment.toLocalTime();
        // The candidate must read back as the requested date and time. In a skipped hour neither
        // offset passes, which leaves first empty and leads to firstValidLocal.
        if (shown.date() == date && shown.time() == time && (!first || moment < *first))
            first = moment;
    }
    return first ? first->toLocalTime() : firstValidLocal(date, time);
}

} // namespace

QString FormatUtil::formatDateZD(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Keeps the last two digits of a four-digit year, 2026 giving "26"; formatToDateZD adds 2000
    // again, so the round trip holds for 2000 to 2099.
    const QString year = QString::number(d.year()).mid(2, 2);
    return two(d.month()) + QLatin1Char('/') + two(d.day()) + QLatin1Char('/') + year + QLatin1Char(' ') +
           two(hour12(t.hour())) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second()) +
           (t.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

QDateTime FormatUtil::formatToDateZD(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return {};
    const QStringList date = parts[0].split(QLatin1Char('/'));
    const QStringList time = parts[1].split(QLatin1Char(':'));
    // The AM or PM marker is attached to the seconds, so the third time part may be longer than
    // two characters but not shorter, since its first two are read as the seconds.
    if (date.size() != 3 || time.size() != 3 || date[2].size() != 2 || time[2].size() < 2)
        return {};
    const QString rest = time[2];
    const auto month = number(date[0]);
    const auto day = number(date[1]);
    const auto year = number(date[2]);
    auto hour = number(time[0]);
    const auto minute = number(time[1]);
    const auto second = number(rest.left(2));
    if (!month || !day || !year || !hour || !minute || !second)
        return {};
    int h = *hour;
    // 12 PM stays 12 and 12 AM becomes 0, while 03 PM becomes 15. Without a marker the hour is
    // taken as it stands.
    if (rest.contains(QLatin1String("PM")) && h < 12)
        h += 12;
    else if (rest.contains(QLatin1String("AM")) && h == 12)
        h = 0;
    const QDate d(2000 + *year, *month, *day);
    const QTime t(h, *minute, *second);
    // Catches values that are numeric but impossible, such as month 13, day 30 of February or
    // minute 75.
    if (!d.isValid() || !t.isValid())
        return {};
    return localDateTime(d, t);
}

QString FormatUtil::formatTimer(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Hours stay 64-bit and are formatted directly, as two takes an int. 3725 seconds gives
    // 01:02:05.
    const qint64 hours = seconds / 3600;
    const int minutes = int(seconds % 3600 / 60);
    const int secs = int(seconds % 60);
    return QStringLiteral("%1").arg(hours, 2, 10, QLatin1Char('0')) + QLatin1Char(':') + two(minutes) +
           QLatin1Char(':') + two(secs);
}

QString FormatUtil::convertToNumbers(const QString &text)
{
    // Key of each letter a..z.
    static const char keys[] = "22233344455566677778889999";
    QString out = text.toLower();
    for (QChar &c : out) {
        // The letter's distance from 'a' indexes the table, so "Call" becomes "2255". Digits,
        // punctuation and letters outside a to z pass through.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QLatin1Char(keys[c.unicode() - 'a']);
    }
    return out;
}

QVariantList FormatUtil::FormatToArray(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.typeId() == QMetaType::QStringList)
        return value.toList();
    // An invalid value is wrapped as well, so the result has one element rather than none.
    return QVariantList{value};
}

bool FormatUtil::isValidEmail(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // At least one character must precede the first "@", and the first dot must not end the text.
    return at > 0 && dot >= 0 && dot != text.size() - 1;
}

QString FormatUtil::formatDateText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    const int offset = local.offsetFromUtc();
    // The sign is taken off before dividing, so hours and minutes come out positive: -12600
    // seconds is 210 minutes and prints as GMT-0330.
    const int absMinutes = qAbs(offset) / 60;
    const QString zone = QStringLiteral("GMT") + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                         two(absMinutes / 60) + two(absMinutes % 60);
    // Qt counts weekdays from Monday as 1 and months from January as 1, hence the shift by one
    // into both tables.
    return QLatin1String(days[d.dayOfWeek() - 1]) + QLatin1Char(' ') + QLatin1String(months[d.month() - 1]) +
           QLatin1Char(' ') + QString::number(d.day()) + QLatin1Char(' ') + two(t.hour()) + QLatin1Char(':') +
           two(t.minute()) + QLatin1Char(':') + two(t.second()) + QLatin1Char(' ') + zone + QLatin1Char(' ') +
           QString::number(d.year());
}

QString FormatUtil::formatBeatStamp(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return two(hour12(t.hour())) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second()) +
           QLatin1Char(' ') + two(d.month()) + QLatin1Char('-') + two(d.day()) + QLatin1Char('-') +
           QString::number(d.year());
}
