/*
 * Feeds "|"-separated messages to ParseUtil and compares the resulting records of named fields.
 * The first value of a message selects a format, whose names are paired with the values by
 * position; a message with no matching format comes back whole under "data". Parsing also appends
 * to MainData::LOG, and the formats live in the static PARSE_FORMATS table, so the fixture resets
 * the one and fills the other before each test. The tests go from fixed tables, through separators
 * and brackets, to generated texts.
 */
#include "util/ParseUtil.h"

#include "data/MainData.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::pair<const char *, const char *>>;

// The map sorts by key, so the order of fields in a table row does not matter to a comparison. A
// field left out of a row does matter, since an expected empty value has to be listed as "".
QVariantMap record(const Fields &fields)
{
    QVariantMap m;
    for (const auto &[k, v] : fields)
        m.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return m;
}

// Used in failure messages to show the whole record in key order.
std::string dump(const QVariantMap &m)
{
    std::string s;
    for (auto it = m.begin(); it != m.end(); ++it)
        s += it.key().toStdString() + "=" + it.value().toString().toStdString() + "; ";
    return s;
}

} // namespace

class ParseUtilTest : public ::testing::Test {
protected:
    // Runs before each test, so the one that clears PARSE_FORMATS does not leave the next without
    // formats, and log counts start from an empty log.
    void SetUp() override
    {
        MainData::reset();
        ParseUtil::initialize();
    }
    void TearDown() override { MainData::reset(); }
};

TEST_F(ParseUtilTest, EveryTypeNamesItsFieldsByPosition)
{
    // Position alone decides the name, so an empty value still holds its place: in the FAXSTART
    // row the contact is empty and D43 still lands in domainID. The LOGIN1 row stops after the
    // result, and its five remaining names must still be present with empty values.
    struct Case {
        const char *text;
        Fields fields;
    } cases[] = {
        {"|BEAT|4|Sat Dec 26 00:15:48 GMT+0000 2026|",
         {{"type", "BEAT"}, {"number", "4"}, {"date", "Sat Dec 26 00:15:48 GMT+0000 2026"}}},
        {"CALLEND|5551234|77|SYS1|9|8005550100|",
         {{"type", "CALLEND"},
          {"number", "5551234"},
          {"messagingRefNum", "77"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"}}},
        {"CALLENDSTATUS|5551234|77|SYS1|9|8005550100|VM left|",
         {{"type", "CALLENDSTATUS"},
          {"number", "5551234"},
          {"messagingRefNum", "77"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"},
          {"extra1", "VM left"}}},
        {"CALLSTART|5551234|77|SYS1|9|8005550100|Jane Roe|D42|",
         {{"type", "CALLSTART"},
          {"number", "5551234"},
          {"messagingRefNum", "77"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"},
          {"contactInfo", "Jane Roe"},
          {"domainID", "D42"}}},
        {"EXIT|bye|", {{"type", "EXIT"}, {"extra1", "bye"}}},
        {"FAXEND|5551234|78|SYS1|9|8005550100|3 pages|",
         {{"type", "FAXEND"},
          {"number", "5551234"},
          {"messagingRefNum", "78"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"},
          {"extra1", "3 pages"}}},
        {"FAXSTART|5551234|78|SYS1|9|8005550100||D43|",
         {{"type", "FAXSTART"},
          {"number", "5551234"},
          {"messagingRefNum", "78"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"},
          {"contactInfo", ""},
          {"domainID", "D43"}}},
        {"FAXOUTSTART|5551234|79|SYS1|9|8005550100|Office|D44|",
         {{"type", "FAXOUTSTART"},
          {"number", "5551234"},
          {"messagingRefNum", "79"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"},
          {"contactInfo", "Office"},
          {"domainID", "D44"}}},
        {"FORCEUPDATE|http://u.example/|", {{"type", "FORCEUPDATE"}, {"extra1", "http://u.example/"}}},
        {"LOGIN|c1|8005550100|PASS|2|5|0|1|100|",
         {{"type", "LOGIN"},
          {"connection", "c1"},
          {"account", "8005550100"},
          {"result", "PASS"},
          {"newMsgs", "2"},
          {"oldMsgs", "5"},
          {"newFax", "0"},
          {"oldFax", "1"},
          {"mbSize", "100"}}},
        {"LOGIN1|c|101|PASS",
         {{"type", "LOGIN1"},
          {"connection", "c"},
          {"account", "101"},
          {"result", "PASS"},
          {"newMsgs", ""},
          {"oldMsgs", ""},
          {"newFax", ""},
          {"oldFax", ""},
          {"mbSize", ""}}},
        {"LOGOUT|c1|8005550100|OK|x|",
         {{"type", "LOGOUT"},
          {"connection", "c1"},
          {"account", "8005550100"},
          {"result", "OK"},
          {"mm", "x"}}},
        {"MAKECALLRESULT|a=1&result=OK|", {{"type", "MAKECALLRESULT"}, {"result", "a=1&result=OK"}}},
        {"MEETMESTART|5551234|80|SYS2|10|8005550100|Bob|D45|",
         {{"type", "MEETMESTART"},
          {"number", "5551234"},
          {"messagingRefNum", "80"},
          {"system", "SYS2"},
          {"pID", "10"},
          {"jnxNum", "8005550100"},
          {"contactInfo", "Bob"},
          {"domainID", "D45"}}},
        {"MESSAGE|Hello there|", {{"type", "MESSAGE"}, {"data", "Hello there"}}},
        {"OUTBOUNDSTART|5551234|81|SYS1|9|8005550100|Bob|D46|",
         {{"type", "OUTBOUNDSTART"},
          {"number", "5551234"},
          {"messagingRefNum", "81"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"},
          {"contactInfo", "Bob"},
          {"domainID", "D46"}}},
        {"SEND|NAK|E1|8005550100|refused call 0000000077-x|",
         {{"type", "SEND"},
          {"nak", "NAK"},
          {"error", "E1"},
          {"jnxNum", "8005550100"},
          {"result", "refused call 0000000077-x"}}},
        {"STATUS|5551234|77|SYS1|9|8005550100|CALLING|10.1.2.3||",
         {{"type", "STATUS"},
          {"number", "5551234"},
          {"messagingRefNum", "77"},
          {"system", "SYS1"},
          {"pID", "9"},
          {"jnxNum", "8005550100"},
          {"status", "CALLING"},
          {"extra1", "10.1.2.3"},
          {"extra2", ""}}},
        {"UPDATE|2.0|", {{"type", "UPDATE"}, {"extra1", "2.0"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseUtil::parse(QString::fromLatin1(c.text)), record(c.fields)) << c.text;
    // The table above has one row for each of the 19 formats, so this fails when a format is added
    // or removed without the rows being looked at again.
    EXPECT_EQ(ParseUtil::PARSE_FORMATS.size(), 19);
}

TEST_F(ParseUtilTest, SeparatorEndsBracketsAndFieldCounts)
{
    // Outer separators go first: "||BEAT|4|" becomes "|BEAT|4", whose first value is empty, so no
    // format matches. Then a bracketed list is joined: "[a|b]" turns into "a-b" before the split
    // and fills one field instead of two. In "[a [b|c]" a second "[" comes before any "]", so
    // nothing is joined; the split at "|" leaves "[a [b" as the message and "c]" is an extra value
    // that gets dropped.
    struct Case {
        const char *text;
        Fields fields;
    } cases[] = {
        // One "|" is dropped at each end, no more.
        {"BEAT|4|now", {{"type", "BEAT"}, {"number", "4"}, {"date", "now"}}},
        {"|BEAT|4|now|", {{"type", "BEAT"}, {"number", "4"}, {"date", "now"}}},
        {"||BEAT|4|", {{"data", "|BEAT|4"}}},
        {"BEAT|4|now||", {{"type", "BEAT"}, {"number", "4"}, {"date", "now"}}},
        // Extra values are ignored; missing ones are empty.
        {"EXIT|a|b|c|", {{"type", "EXIT"}, {"extra1", "a"}}},
        {"EXIT", {{"type", "EXIT"}, {"extra1", ""}}},
        // A bracketed list is one field joined by "-".
        {"STATUS|5|77|3|9|100|RECSTART|[a|b]|x",
         {{"type", "STATUS"},
          {"number", "5"},
          {"messagingRefNum", "77"},
          {"system", "3"},
          {"pID", "9"},
          {"jnxNum", "100"},
          {"status", "RECSTART"},
          {"extra1", "a-b"},
          {"extra2", "x"}}},
        {"MESSAGE|a]b [c|d] e", {{"type", "MESSAGE"}, {"data", "a]b c-d e"}}},
        // Everything from the next bracket after the list is dropped.
        {"MESSAGE|[a|b] c [d|e]", {{"type", "MESSAGE"}, {"data", "a-b c "}}},
        {"MESSAGE|[a|b] c ] d", {{"type", "MESSAGE"}, {"data", "a-b c "}}},
        // Without a closing bracket before the next "[" the text is split as it stands.
        {"MESSAGE|[a [b|c]", {{"type", "MESSAGE"}, {"data", "[a [b"}}},
        {"MESSAGE|x]y[z|w", {{"type", "MESSAGE"}, {"data", "x]y[z"}}},
        // A "|" outside brackets cuts the message text.
        {"MESSAGE|first|second", {{"type", "MESSAGE"}, {"data", "first"}}},
        // Unknown, wrong case and empty: only data.
        {"HELLO|x", {{"data", "HELLO|x"}}},
        {"status|1|2", {{"data", "status|1|2"}}},
        {"", {{"data", ""}}},
        {"|", {{"data", ""}}},
        {"||", {{"data", ""}}},
        {"[|]", {{"data", "[|]"}}},
    };
    for (const auto &c : cases) {
        // Kept in a variable so that a failure can print the record through dump.
        const QVariantMap got = ParseUtil::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(got, record(c.fields)) << c.text << " -> " << dump(got);
    }
}

TEST_F(ParseUtilTest, EveryMessageIsLoggedWithoutItsOuterSeparators)
{
    ParseUtil::parse(QStringLiteral("|BEAT|4|now|"));
    ParseUtil::parse(QStringLiteral("HELLO|x|"));
    // Must stop the test on a mismatch, since the next lines index into the log. A message that
    // matches no format is logged just like a known one, and entries stand in order of arrival.
    ASSERT_EQ(MainData::LOG.size(), 2);
    EXPECT_EQ(MainData::LOG[0], QStringLiteral("<<<<<< RECIEVING: BEAT|4|now"));
    EXPECT_EQ(MainData::LOG[1], QStringLiteral("<<<<<< RECIEVING: HELLO|x"));
}

TEST_F(ParseUtilTest, BeforeInitializeEveryMessageIsData)
{
    // SetUp has already filled the table, so it is emptied here to get the state before
    // initialize.
    ParseUtil::PARSE_FORMATS.clear();
    EXPECT_EQ(ParseUtil::parse(QStringLiteral("BEAT|4|now")), record({{"data", "BEAT|4|now"}}));
}

TEST_F(ParseUtilTest, ParseTypeSkipsEmptyNamesAndSurvivesOddInput)
{
    // An empty name drops its value but still uses up the position: "b" is skipped and "c" goes to
    // "z". Without that, "z" would receive "b".
    EXPECT_EQ(ParseUtil::parseType(QStringLiteral("a|b|c"), QStringLiteral("x||z")),
              record({{"x", "a"}, {"z", "c"}}));
    // With no text at all every name is still present, holding an empty value.
    EXPECT_EQ(ParseUtil::parseType(QString(), QStringLiteral("x|y")), record({{"x", ""}, {"y", ""}}));
    EXPECT_TRUE(ParseUtil::parseType(QStringLiteral("a|b"), QString()).isEmpty());
    // Latin-1 bytes of every value pass through unchanged; long and bracket-heavy texts never fail.
    QString all;
    // The three characters left out are the ones the parser treats as structure. The other 221
    // must arrive as one value in their original order.
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c != '|' && c != '[' && c != ']')
            all += QChar(c);
    EXPECT_EQ(ParseUtil::parse(QStringLiteral("MESSAGE|") + all).value(QStringLiteral("data")).toString(),
              all);
    // Only the type is checked: what the later fields hold depends on the bracket handling, while
    // the name before the first "|" must survive 5000 opening and 5000 closing brackets.
    const QString noisy = QStringLiteral("STATUS|") + QString(5000, QLatin1Char('[')) +
                          QString(5000, QLatin1Char(']')) + QString(5000, QLatin1Char('|'));
    EXPECT_EQ(ParseUtil::parse(noisy).value(QStringLiteral("type")).toString(), QStringLiteral("STATUS"));
}

TEST_F(ParseUtilTest, Vocabulary)
{
    // The right-hand sides are spelled out as literals, so a change to a constant's text fails
    // here even if the code using it still agrees with itself.
    EXPECT_EQ(ParseUtil::CALL_STATUS_MEETME_STATUS, QStringLiteral("MEETMESTATUS"));
    EXPECT_EQ(ParseUtil::CALL_STATUS_HOLD_ON, QStringLiteral("HOLD_ON"));
    EXPECT_EQ(ParseUtil::LOGIN_RESULT_NO_PRIMARY_LOGIN, QStringLiteral("NO PRIMARY LOGIN"));
    EXPECT_EQ(ParseUtil::PACKET_FORCE_UPDATE, QStringLiteral("FORCEUPDATE"));
    // LOGIN1 shares the format of LOGIN, which is why a short LOGIN1 message yields the same nine
    // names.
    EXPECT_EQ(ParseUtil::PARSE_FORMATS.value(ParseUtil::PACKET_LOGIN1), ParseUtil::FORMAT_LOGIN);
}

TEST_F(ParseUtilTest, RandomTextsAlwaysGiveAWellShapedRecord)
{
    // Texts built of separators, brackets and type names: a known type always yields exactly its field
    // names, anything else only data.
    const QStringList types = ParseUtil::PARSE_FORMATS.keys();
    // The separator stands twice, so it is drawn with a chance of 2 in 7 and the others with 1 in
    // 7 each.
    const QString alphabet = QStringLiteral("||[]ab ");
    quint32 seed = 12345;
    // A linear generator with a fixed seed, so the draws repeat from run to run. The unsigned
    // arithmetic wraps at 32 bits by definition. The low eight bits are shifted out because in
    // such a generator they repeat after very few steps, and the small remainders taken below
    // would follow that pattern.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 5000; ++round) {
        QString text;
        // About three rounds in four start with a real type name, half of those behind a "|". Up
        // to 23 random characters follow, so a name may run on into a letter, as in "BEATa", and
        // become unknown; both branches below are thus reached.
        if (next() % 4 != 0)
            text += (next() % 2 ? QStringLiteral("|") : QString()) + types[next() % types.size()];
        const int length = int(next() % 24);
        for (int i = 0; i < length; ++i)
            text += alphabet[next() % alphabet.size()];
        const QVariantMap got = ParseUtil::parse(text);
        const QString type = got.value(QStringLiteral("type")).toString();
        // The presence of the "type" key tells a matched format from a plain text, since an
        // unmatched message yields only "data".
        if (got.contains(QStringLiteral("type"))) {
            QStringList names = ParseUtil::PARSE_FORMATS.value(type).split(QLatin1Char('|'));
            // The names come in format order and include "type" itself, so both lists are sorted
            // before they are compared. Equality rules out missing names as well as additional
            // ones.
            names.sort();
            QStringList keys = got.keys();
            keys.sort();
            EXPECT_EQ(keys, names) << text.toStdString();
        } else {
            EXPECT_EQ(got.keys(), QStringList{QStringLiteral("data")}) << text.toStdString();
        }
    }
    // Each of the 5000 rounds logs a message, so a size of exactly LOG_MAX shows that the log is
    // capped instead of growing with every parse.
    EXPECT_EQ(MainData::LOG.size(), MainData::LOG_MAX);
}
