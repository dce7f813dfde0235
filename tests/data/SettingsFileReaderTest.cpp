// The fast paths of the settings file against the general ones they stand in for: the strict reader of our
// own documents against the general XML reader, and the date text against FormatUtil's.
#include "data/SettingsFile.h"
#include "util/FormatUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <cmath>
#include <ctime>

namespace {

// The fixture path joins the ZDRVX_FIXTURES macro with the literal after it, so the macro must be
// a string literal itself. A failed open is reported with EXPECT because ASSERT cannot leave a
// function that returns a value; the text is then empty.
QString golden()
{
    QFile file(QStringLiteral(ZDRVX_FIXTURES "/settings/golden.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// Equal typed content; NaN numbers count as equal.
::testing::AssertionResult sameData(const std::optional<SaveData::BaseData> &a,
                                    const std::optional<SaveData::BaseData> &b)
{
    // Two readers that both refuse a text agree, so two empty optionals count as success below.
    // Once both checks are passed, a and b can be dereferenced.
    if (a.has_value() != b.has_value())
        return ::testing::AssertionFailure() << "read " << a.has_value() << " vs " << b.has_value();
    if (!a)
        return ::testing::AssertionSuccess();
    if (a->settings.keys() != b->settings.keys())
        return ::testing::AssertionFailure() << "settings keys differ";
    for (const QString &key : a->settings.keys()) {
        const QVariant x = a->settings.value(key), y = b->settings.value(key);
        // NaN is unequal to itself, so without this two readers that both give NaN would seem to
        // differ. Types are compared as well, because QVariant holds an integer 1 and a double 1.0
        // to be equal.
        const bool bothNaN = x.typeId() == QMetaType::Double && y.typeId() == QMetaType::Double &&
                             std::isnan(x.toDouble()) && std::isnan(y.toDouble());
        if (!bothNaN && (x != y || x.typeId() != y.typeId()))
            return ::testing::AssertionFailure() << "setting " << key.toStdString() << " differs";
    }
    // Entries are reached through pointers and each reader builds its own, so the contents are
    // compared. The size check before the loop keeps y[i] in range.
    const auto sameRecords = [](const auto &x, const auto &y) {
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (*x[i] != *y[i])
                return false;
        }
        return true;
    };
    if (!sameRecords(a->callLog, b->callLog) || !sameRecords(a->accounts, b->accounts))
        return ::testing::AssertionFailure() << "call log or accounts differ";
    if (a->ringtoneLog != b->ringtoneLog || a->macToLog != b->macToLog || a->macMyLog != b->macMyLog ||
        a->startSection != b->startSection)
        return ::testing::AssertionFailure() << "lists or start section differ";
    return ::testing::AssertionSuccess();
}

const char kSmall[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <settings>\n"
    "    <transferLocations>\n      <location ID=\"1\" name=\"Desk &amp; co\" number=\"12\"/>\n"
    "    </transferLocations>\n    <bolAnimated>true</bolAnimated>\n"
    "    <numCallPosX>12</numCallPosX>\n  </settings>\n  <callLog>\n"
    "    <log nickname=\"N\" contact=\"A &lt;b&gt; &quot;c&quot;&#xA;d\" date=\"Sat Dec 26 "
    "00:15:48 GMT+0000 2026\" outbound=\"true\"/>\n  </callLog>\n  <ringtoneLog/>\n"
    "  <mac_toLog>\n    <to>5551</to>\n  </mac_toLog>\n  <mac_myLog/>\n  <accounts>\n"
    "    <account nickname=\"O\" username=\"1\" password=\"p\" silent=\"true\"/>\n"
    "  </accounts>\n  <startSection>Mailbox</startSection>\n</data>";

TEST(SettingsFileReaderTest, StrictReaderAgreesWithTheGeneralReader)
{
    // Well-formed and broken texts are mixed. For a broken one the test does not say which outcome
    // is right, just that both readers reach the same one.
    const QString cases[] = {
        golden(),
        QString::fromUtf8(kSmall),
        QString::fromUtf8(kSmall).replace("\n", "\r\n"),
        // References, characters beyond the basic plane (raw and as references), padding inside tags.
        QString::fromUtf8(
            "<data ><callLog><log contact=\"\xf0\x9f\x98\x80 &#x1F600; &#65;&apos;\" x = \"1\"/>"
            "<log  a=\"\xc3\xa9\"/></callLog><startSection >A&#x9;&amp;</startSection ></data>"),
        "<data><callLog><log a=\"&#0;\"/></callLog></data>",
        "<data><startSection>a\r\nb</startSection></data>",
        "<data><startSection><![CDATA[x]]></startSection></data>",
        "<data><startSection>a]]>b</startSection></data>",
        "<data><startSection>a<!-- c -->b</startSection></data>",
        "<data><accounts><account username='1' password='2'/></accounts></data>",
        // Entries whose fields are child elements, alone and beside attributes.
        "<data><accounts><account><username>1</username><password>2</password></account></accounts></data>",
        "<data><accounts><account username=\"1\"><password>2</password><x><y/></x></account></accounts>"
        "<callLog><log callID=\"3\"><contact>A</contact></log></callLog></data>",
        "<data><accounts><account username=\"1\" username=\"2\"/></accounts></data>",
        "<data><accounts><account username=\"1\"password=\"2\"/></accounts></data>",
        "<data><accounts><account xmlns:a=\"u\" a:b=\"1\"/></accounts></data>",
        "<data><startSection>&unknown;</startSection></data>",
        "<data><startSection>&#xD800;</startSection></data>",
        "<data><startSection>\x01</startSection></data>",
        QString("<data><startSection>") + QChar(0xD800) + "</startSection></data>",
        "<data><startSection>a</startsection></data>",
        "<data><callLog><log a=\"<\"/></callLog></data>",
        "<data><callLog><log a=\"\tb\"/></callLog></data>",
        "<data/>trailing",
        "<data/><!-- after -->",
        "  <data/>  ",
        "<?xml version=\"1.0\"?><data/>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE data><data/>",
        "<other/>",
        "<data><x>",
        "",
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.left(100).toStdString());
        EXPECT_TRUE(sameData(SettingsFile::readTyped(text), SettingsFile::readTypedGeneral(text)));
    }
    // Agreement would also hold if both readers refused everything, so the golden document has to
    // be read.
    EXPECT_TRUE(SettingsFile::readTyped(golden()).has_value());

    // Fields written as child elements are the entry's fields.
    const auto children = SettingsFile::readTyped(
        "<data><accounts><account><username>1</username><password>2</password></account></accounts></data>");
    ASSERT_TRUE(children);
    ASSERT_EQ(children->accounts.size(), 1);
    EXPECT_EQ(children->accounts[0]->value("username").toString(), "1");
    EXPECT_EQ(children->accounts[0]->value("password").toString(), "2");
}

TEST(SettingsFileReaderTest, StrictReaderAgreesOnEveryOneCharacterChange)
{
    // Every deletion and a set of telling insertions at every position of a small document of every kind.
    const QString base = QString::fromUtf8(kSmall);
    // Several of these matter because of their neighbours: two square brackets before a closing
    // angle bracket form a sequence that XML bars from text, and the comment opener swallows what
    // follows it.
    const QString inserts[] = {"<", ">", "&", "\"", "'", "]]", "/",   "=", " ", "\r", QString(QChar(1)),
                               "x", ";", "#", "-",  ":", "&#", "<!--"};
    int compared = 0;
    // The loop goes one step past the last character so that insertions at the very end are
    // covered. Nothing can be deleted there, hence the check below.
    for (qsizetype i = 0; i <= base.size(); ++i) {
        QStringList variants;
        if (i < base.size())
            variants << QString(base).remove(i, 1);
        for (const QString &insert : inserts)
            variants << QString(base).insert(i, insert);
        for (const QString &text : variants) {
            // ASSERT ends the test at the first disagreement and prints the whole text, since one
            // cause would otherwise repeat over many neighbouring positions.
            ASSERT_TRUE(sameData(SettingsFile::readTyped(text), SettingsFile::readTypedGeneral(text)))
                << text.toStdString();
            ++compared;
        }
    }
    // A base of n characters gives n deletions and 18 insertions at n + 1 places, 19n + 18 texts.
    // 526 characters make 10012, so a base shorter than that fails here.
    EXPECT_GT(compared, 10000);
}

class ZoneTest : public ::testing::Test {
protected:
    // TZ belongs to the whole process, so the zone left by a test would reach those run after it.
    // The C library takes up the changed variable through tzset.
    void TearDown() override
    {
        qputenv("TZ", "UTC");
        tzset();
    }
};

TEST_F(ZoneTest, DateTextMatchesTheLibraryTextInEveryZone)
{
    // Beside whole-hour zones there are offsets of a half and three quarters of an hour, and Lord
    // Howe, whose clock moves by 30 minutes. The last is a POSIX rule, where the sign is reversed:
    // -3:30 means 3:30 ahead of UTC.
    const char *zones[] = {"UTC",          "Europe/Berlin",    "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata", "America/St_Johns", "Pacific/Chatham",  "<+0330>-3:30"};
    // The fixed seed makes a failing instant come up again in the next run.
    QRandomGenerator random(7);
    for (const char *zone : zones) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        tzset();
        // Every quarter hour of two days around each change of 2026, and instants spread over 1970-2099.
        QList<qint64> instants;
        const qint64 year2026 = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        // Steps of four hours over 366 days give 2196 instants, the last of them on the first day
        // of 2027.
        for (qint64 s = year2026; s < year2026 + 366 * 86400; s += 4 * 3600)
            instants << s;
        // 4102444800 is the start of 2100 in UTC and is itself excluded. It does not fit 32 bits,
        // hence the 64-bit bound.
        for (int i = 0; i < 2000; ++i)
            instants << qint64(random.bounded(quint64(4102444800)));
        instants << 0 << 4102444799;
        for (qint64 s : instants) {
            const QDateTime utc = QDateTime::fromSecsSinceEpoch(s, Qt::UTC);
            // The offset lies within 14 hours of UTC and is cut to whole minutes, since the text
            // has no place for seconds: 5000 becomes 83 * 60 = 4980, or 1:23.
            const QDateTime offset = utc.toOffsetFromUtc(int(random.bounded(-50400, 50400) / 60 * 60));
            ASSERT_EQ(SettingsFile::dateText(offset), FormatUtil::formatDateText(offset)) << s;
            ASSERT_EQ(SettingsFile::dateText(utc.addMSecs(999)),
                      FormatUtil::formatDateText(utc.addMSecs(999)));
        }
        // Around each change of offset, to the second.
        for (qint64 s = year2026; s < year2026 + 366 * 86400; s += 3600) {
            const QDateTime a = QDateTime::fromSecsSinceEpoch(s, Qt::UTC);
            // An hour whose two ends have the same local offset holds no change and is passed
            // over, so the costly second-by-second pass runs just where the clock moves. Zones
            // without summer time skip it entirely.
            if (a.toLocalTime().offsetFromUtc() == a.addSecs(3600).toLocalTime().offsetFromUtc())
                continue;
            // From one second before the hour to one second after it, 3603 instants, so both sides
            // of the change are met.
            for (qint64 t = s - 1; t <= s + 3601; t += 1) {
                const QDateTime d = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
                ASSERT_EQ(SettingsFile::dateText(d), FormatUtil::formatDateText(d)) << t;
            }
        }
    }
    // Local dates, out-of-range and invalid ones take the library's text.
    const QDateTime local(QDate(2026, 3, 29), QTime(2, 30));
    EXPECT_EQ(SettingsFile::dateText(local), FormatUtil::formatDateText(local));
    const QDateTime far(QDate(2300, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(SettingsFile::dateText(far), FormatUtil::formatDateText(far));
    EXPECT_EQ(SettingsFile::dateText(QDateTime()), QString());
}

} // namespace
