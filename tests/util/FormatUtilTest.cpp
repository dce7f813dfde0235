/*
 * Checks the text conversions of FormatUtil and StringUtil against tables of inputs and exact
 * expected outputs. Most tests loop over such a table and stream the input into the assertion, so
 * a failure names its row. Dates pass through the process's local zone: tests whose expected text
 * or instant depends on a particular zone install a LocalZone first, while the others build both
 * sides in whatever zone is in force. TZ is shared by the whole process, so a LocalZone must end
 * before the next one starts.
 */
#include "util/FormatUtil.h"
#include "util/StringUtil.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <ctime>

namespace {

// Runs the test body in a fixed local zone given as a POSIX TZ text, restoring the previous one.
class LocalZone {
public:
    // Both members are initialized before the body runs, so they capture TZ as it was before
    // qputenv overwrites it. The tzset call makes the C library reread the variable; setting it
    // alone need not change later conversions.
    explicit LocalZone(const char *tz) : _old(qgetenv("TZ")), _had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    // An unset TZ and an empty one do not mean the same to the C library, so the flag decides
    // between writing the old value back and removing the variable.
    ~LocalZone()
    {
        if (_had)
            qputenv("TZ", _old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _old;
    bool _had;
};

// The wall-clock time is tied to the zone in force, so the same arguments can denote different
// instants inside and outside a LocalZone.
QDateTime local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

} // namespace

TEST(FormatUtilTest, FormatDateZDWritesTwelveHourClockWithSuffix)
{
    // The rows cover the edges of the twelve-hour clock: hour 0 is written as 12 AM, hour 12 stays
    // 12 PM, and 13 becomes 01 PM. Every field is padded to two digits.
    struct Case {
        QDateTime date;
        const char *text;
    } cases[] = {
        {local(2013, 3, 7, 0, 5, 9), "03/07/13 12:05:09AM"},
        {local(2013, 3, 7, 13, 45, 0), "03/07/13 01:45:00PM"},
        {local(2013, 3, 7, 12, 5, 9), "03/07/13 12:05:09PM"},
        {local(2013, 3, 7, 11, 59, 59), "03/07/13 11:59:59AM"},
        {local(2009, 12, 31, 23, 0, 1), "12/31/09 11:00:01PM"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatUtil::formatDateZD(c.date), QString::fromLatin1(c.text)) << c.text;
    // An invalid date gives an empty text. QString compares null and empty as equal, so either
    // would pass.
    EXPECT_EQ(FormatUtil::formatDateZD(QDateTime()), QString());
}

TEST(FormatUtilTest, FormatToDateZDReadsItsOwnFormAndRefusesOthers)
{
    struct Case {
        const char *text;
        QDateTime date;
    } cases[] = {
        {"03/07/13 12:05:09AM", local(2013, 3, 7, 0, 5, 9)},
        {"03/07/13 12:05:09PM", local(2013, 3, 7, 12, 5, 9)},
        {"03/07/13 01:45:00PM", local(2013, 3, 7, 13, 45, 0)},
        {"03/07/13 11:45:00AM", local(2013, 3, 7, 11, 45, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatUtil::formatToDateZD(QString::fromLatin1(c.text)), c.date) << c.text;

    // Each text breaks the form in one way or another: missing parts, other separators, a
    // four-digit year, letters, short fields. Out-of-range numbers must be refused too, not
    // carried over: month 13 may not turn into January of the next year.
    for (const char *bad :
         {"", "03/07/13", "03/07/13 12:05", "3-7-13 12:05:09AM", "13/45/13 12:05:09AM", "03/07/13 25:05:09AM",
          "03/07/2013 12:05:09AM", "aa/bb/cc dd:ee:ffAM", "03/07/13 1:2:AM"})
        EXPECT_FALSE(FormatUtil::formatToDateZD(QString::fromLatin1(bad)).isValid()) << bad;
}

TEST(FormatUtilTest, DateZDRoundTripsEverySecondOfADayAndAcrossTheCentury)
{
    // Steps of 37 seconds give 2336 times over the day. As 37 shares no factor with 60, the
    // seconds field takes all its values, and both halves of the clock are covered.
    for (int s = 0; s < 24 * 3600; s += 37) {
        const QDateTime d = local(2013, 3, 7, 0, 0, 0).addSecs(s);
        EXPECT_EQ(FormatUtil::formatToDateZD(FormatUtil::formatDateZD(d)), d) << s;
    }
    // The text keeps two year digits, so reading must put them back into 2000 to 2099. The
    // remainders vary the other fields: 2007 gives 20 April, 15:27:09. The day never exceeds 28,
    // so it exists in every month.
    for (int y = 2000; y < 2100; y += 7) {
        const QDateTime d = local(y, 1 + y % 12, 1 + y % 28, y % 24, y % 60, (y * 7) % 60);
        EXPECT_EQ(FormatUtil::formatToDateZD(FormatUtil::formatDateZD(d)), d) << y;
    }
}

// The text names no zone: a wall-clock time the zone skips reads as the first time shown after the gap,
// and one the zone shows twice reads as its first occurrence.
TEST(FormatUtilTest, DateZDInClockChangeHours)
{
    const auto utc = [](int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(2013, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    // In these zone texts M3.2.0 means the second Sunday of March, with the change at 02:00 unless
    // a "/hour" follows. Worked rows: 02:30 on 10 March lies in the gap, so it reads as 03:00
    // summer time, four hours behind UTC, which is 07:00 UTC. 01:30 on 3 November is taken in
    // summer time, giving 05:30 UTC rather than 06:30.
    struct Case {
        const char *zone;
        const char *text;
        QDateTime utc;
    } cases[] = {
        // Eastern time: 02:00 to 03:00 skipped on 10 March 2013, 01:00 to 02:00 repeated on 3 November.
        {"EST5EDT,M3.2.0,M11.1.0", "03/10/13 02:30:00AM", utc(3, 10, 7, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "03/10/13 02:00:00AM", utc(3, 10, 7, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "03/10/13 02:59:59AM", utc(3, 10, 7, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "03/10/13 01:59:59AM", utc(3, 10, 6, 59, 59)},
        {"EST5EDT,M3.2.0,M11.1.0", "03/10/13 03:00:00AM", utc(3, 10, 7, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "03/10/13 03:00:01AM", utc(3, 10, 7, 0, 1)},
        // After a winter time, so that nothing from the conversion before leans towards summer time.
        {"EST5EDT,M3.2.0,M11.1.0", "11/03/13 03:00:00AM", utc(11, 3, 8, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "11/03/13 01:30:00AM", utc(11, 3, 5, 30, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "11/03/13 01:59:59AM", utc(11, 3, 5, 59, 59)},
        {"EST5EDT,M3.2.0,M11.1.0", "11/03/13 02:00:00AM", utc(11, 3, 7, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "11/03/13 12:59:59AM", utc(11, 3, 4, 59, 59)},
        // A zone that springs forward at midnight: the day starts at 01:00.
        {"BRT3BRST,M10.3.0/0,M2.3.0/0", "10/20/13 12:30:00AM", utc(10, 20, 3, 0, 0)},
        // A half-hour change: 02:00 to 02:30 skipped.
        {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", "10/06/13 02:15:00AM", utc(10, 5, 15, 30, 0)},
    };
    for (const auto &c : cases) {
        // Lives for one row. Parsing and toUTC both have to run before it ends, because a local
        // date is converted by the zone in force.
        LocalZone zone(c.zone);
        const QDateTime read = FormatUtil::formatToDateZD(QString::fromLatin1(c.text));
        EXPECT_EQ(read.toUTC(), c.utc) << c.zone << " " << c.text;
    }
}

TEST(FormatUtilTest, FormatTimer)
{
    // Hours grow past two digits instead of wrapping into days, and a negative duration is shown
    // as zero.
    const std::pair<qint64, const char *> cases[] = {
        {0, "00:00:00"},           {75, "00:01:15"},    {3600, "01:00:00"}, {3599, "00:59:59"},
        {100 * 3600, "100:00:00"}, {86399, "23:59:59"}, {-5, "00:00:00"},
    };
    for (const auto &[secs, text] : cases)
        EXPECT_EQ(FormatUtil::formatTimer(secs), QString::fromLatin1(text)) << secs;
}

TEST(FormatUtilTest, ConvertToNumbersMapsKeypadLettersOnly)
{
    // The full alphabet row fixes the uneven groups: 7 and 9 take four letters each, the other
    // keys three. Digits, spaces and punctuation pass through in place.
    const std::pair<const char *, const char *> cases[] = {
        {"+1 (555) ABC", "+1 (555) 222"},
        {"abcdefghijklmnopqrstuvwxyz", "22233344455566677778889999"},
        {"1-800-FLOWERS", "1-800-3569377"},
        {"*#0123456789", "*#0123456789"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(FormatUtil::convertToNumbers(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // Letters outside the keypad are only lower-cased.
    EXPECT_EQ(FormatUtil::convertToNumbers(QStringLiteral("\u00C9T")), QStringLiteral("\u00E98"));
}

TEST(FormatUtilTest, FormatToArray)
{
    // A list comes back as it is, while a map or a plain text is wrapped as the single element of
    // a new list.
    const QVariantList two{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(FormatUtil::FormatToArray(two), two);
    const QVariantMap record{{QStringLiteral("k"), QStringLiteral("v")}};
    const QVariantList one = FormatUtil::FormatToArray(record);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].toMap(), record);
    EXPECT_EQ(FormatUtil::FormatToArray(QStringLiteral("x")), QVariantList{QStringLiteral("x")});
}

TEST(FormatUtilTest, IsValidEmail)
{
    // The rows pin a check of shape only: text must stand before the "@", and a dot must occur but
    // not at the end. The dot may precede the "@", which is why ".@x" passes.
    const std::pair<const char *, bool> cases[] = {
        {"name@example.com", true},
        {"first.last@host", true},
        {"@example.com", false},
        {"name@example.", false},
        {"name.example.com", false},
        {"", false},
        {"a@b.c", true},
        {".@x", true},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(FormatUtil::isValidEmail(QString::fromLatin1(text)), valid) << text;
}

TEST(FormatUtilTest, DateTextIsEnglishWithLocalOffset)
{
    {
        LocalZone zone("UTC0");
        const QDateTime utc(QDate(2026, 12, 26), QTime(0, 15, 48), Qt::UTC);
        EXPECT_EQ(FormatUtil::formatDateText(utc), QStringLiteral("Sat Dec 26 00:15:48 GMT+0000 2026"));
        EXPECT_EQ(FormatUtil::formatDateText(QDateTime(QDate(2027, 1, 4), QTime(9, 3, 7), Qt::UTC)),
                  QStringLiteral("Mon Jan 4 09:03:07 GMT+0000 2027"));
    }
    {
        // Five and a half hours west of UTC.
        LocalZone zone("XYZ+05:30");
        // 00:15:48 less 5:30 is 18:45:48 on the day before, so weekday and date must come from the
        // shifted time. POSIX zone texts count west as positive, hence "+05:30" here and
        // "GMT-0530" in the result.
        const QDateTime utc(QDate(2026, 12, 26), QTime(0, 15, 48), Qt::UTC);
        EXPECT_EQ(FormatUtil::formatDateText(utc), QStringLiteral("Fri Dec 25 18:45:48 GMT-0530 2026"));
    }
    {
        // Ten hours east moves 20:00 on 30 June to 06:00 on 1 July, changing the month as well;
        // the day is written without a leading zero.
        LocalZone zone("ABC-10");
        const QDateTime utc(QDate(2026, 6, 30), QTime(20, 0, 0), Qt::UTC);
        EXPECT_EQ(FormatUtil::formatDateText(utc), QStringLiteral("Wed Jul 1 06:00:00 GMT+1000 2026"));
    }
    EXPECT_EQ(FormatUtil::formatDateText(QDateTime()), QString());
}

TEST(FormatUtilTest, BeatStampUsesTwelveHourClockWithoutMarker)
{
    LocalZone zone("UTC0");
    // Without an AM or PM marker, five past midnight and five past noon give the same text, so the
    // stamp cannot be turned back into a time.
    const std::pair<QTime, const char *> cases[] = {
        {QTime(0, 5, 9), "12:05:09 03-07-2013"},   {QTime(12, 5, 9), "12:05:09 03-07-2013"},
        {QTime(13, 45, 0), "01:45:00 03-07-2013"}, {QTime(23, 59, 59), "11:59:59 03-07-2013"},
        {QTime(1, 0, 0), "01:00:00 03-07-2013"},
    };
    for (const auto &[time, text] : cases)
        EXPECT_EQ(FormatUtil::formatBeatStamp(QDateTime(QDate(2013, 3, 7), time, Qt::UTC)),
                  QString::fromLatin1(text))
            << text;
}

TEST(StringUtilTest, SearchAndReplace)
{
    // Matches are taken from left to right without overlap: "aaa" gives one "aa" and a leftover
    // "a", hence "ba". An empty search text puts the replacement between neighbouring characters
    // but not at the ends, so a single character stays unchanged.
    struct Case {
        const char *text, *search, *replacement, *result;
    } cases[] = {
        {"a<x>b<x>c", "<x>", "-", "a-b-c"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "-", "a-b-c"},
        {"a", "", "-", "a"},
        {"", "", "-", ""},
        {"abc", "z", "y", "abc"},
        {"C:\\Users\\me", "\\", "", "C:Usersme"},
        {"GetFile=<domainid>&ip=<systemip>", "<domainid>", "42", "GetFile=42&ip=<systemip>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringUtil::searchAndReplace(QString::fromLatin1(c.text), QString::fromLatin1(c.search),
                                               QString::fromLatin1(c.replacement)),
                  QString::fromLatin1(c.result))
            << c.text << " / " << c.search;
}

TEST(StringUtilTest, TrimWhitespace)
{
    EXPECT_EQ(StringUtil::trimWhitespace(QString()), QStringLiteral(""));
    // The comparison above treats null and empty as equal, so this separately requires a non-null
    // result for null input.
    EXPECT_FALSE(StringUtil::trimWhitespace(QString()).isNull());
    EXPECT_EQ(StringUtil::trimWhitespace(QStringLiteral(" \t a b \n")), QStringLiteral("a b"));
    EXPECT_EQ(StringUtil::trimWhitespace(QStringLiteral("   ")), QStringLiteral(""));
}
