/*
 * Checks how ParseUtil turns XML bytes into nested QVariantMap records, from whole documents down
 * to single elements read off a QXmlStreamReader. Whole documents that should parse mostly go
 * through doc(), which records a refusal as a test failure and hands back an empty map, so the
 * comparison after it still runs. Expected leaves are built with text(), because the parser leaves
 * numbers and flags as strings. The mailbox case also passes through FormatUtil::FormatToArray,
 * which evens out the difference between one child and several of the same name.
 */
#include "util/FormatUtil.h"
#include "util/ParseUtil.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

namespace {

QVariantMap doc(const char *xml)
{
    QString error;
    const auto record = ParseUtil::parseXMLDocument(QByteArray(xml), &error);
    // EXPECT and not ASSERT, since GoogleTest's fatal checks can only be used in functions that
    // return void.
    EXPECT_TRUE(record.has_value()) << xml << ": " << error.toStdString();
    return record.value_or(QVariantMap());
}

QVariant text(const char *s)
{
    // Latin-1 maps each byte to one character, so expected values have to stay plain ASCII; a
    // UTF-8 accent would come out as two characters.
    return QString::fromLatin1(s);
}

} // namespace

TEST(ParseUtilXmlTest, SettingsDocumentShapes)
{
    const QVariantMap r = doc(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- saved by the application -->
<data>
  <settings>
    <bolAnimated>true</bolAnimated>
    <transferLocations>
      <location ID="0" name="Office" number="5551000"/>
      <location ID="1" name="Home" number="5552000"/>
    </transferLocations>
  </settings>
  <startSection/>
</data>)");
    // The root's own name, data, does not appear: the record is the root's content. The two
    // location elements share one key and become a list in document order, while transferLocations
    // around them stays a map.
    const QVariantMap expected{
        {"settings",
         QVariantMap{{"bolAnimated", text("true")},
                     {"transferLocations",
                      QVariantMap{{"location", QVariantList{QVariantMap{{"ID", text("0")},
                                                                        {"name", text("Office")},
                                                                        {"number", text("5551000")}},
                                                            QVariantMap{{"ID", text("1")},
                                                                        {"name", text("Home")},
                                                                        {"number", text("5552000")}}}}}}}},
        {"startSection", text("")},
    };
    EXPECT_EQ(r, expected);
    // An empty element is the empty text, not an empty record.
    EXPECT_EQ(r.value("startSection").typeId(), QMetaType::QString);
}

TEST(ParseUtilXmlTest, ElementValueRules)
{
    // QVariantMap sorts its keys, so the order of keys in an expected record means nothing; only
    // the order inside a QVariantList is compared.
    struct Case {
        const char *xml;
        QVariantMap record;
    } cases[] = {
        // Attributes with text: the record of the attributes, the text is lost.
        {"<r><e a=\"1\" b-c=\"x y\">lost</e></r>",
         {{"e", QVariantMap{{"a", text("1")}, {"b_c", text("x y")}}}}},
        // Attributes and child elements in one record.
        {"<r><e a=\"1\"><k>v</k></e></r>", {{"e", QVariantMap{{"a", text("1")}, {"k", text("v")}}}}},
        // Once a value, twice a list, never a list of one.
        {"<r><m>1</m></r>", {{"m", text("1")}}},
        {"<r><m>1</m><x/><m>2</m><m>3</m></r>",
         {{"m", QVariantList{text("1"), text("2"), text("3")}}, {"x", text("")}}},
        // An attribute sharing a child's name heads the list.
        {"<r><e m=\"a\"><m>b</m></e></r>", {{"e", QVariantMap{{"m", QVariantList{text("a"), text("b")}}}}}},
        // Dashes become underscores in element and attribute names.
        {"<r><first-name last-x=\"1\">x</first-name><a-b>y</a-b></r>",
         {{"first_name", QVariantMap{{"last_x", text("1")}}}, {"a_b", text("y")}}},
        // Text is trimmed; white-space-only text is dropped; comments and instructions vanish.
        {"<r><t>\n   padded  value \t</t><w>   </w><c><!-- c -->in<?pi x?>side</c></r>",
         {{"t", text("padded  value")}, {"w", text("")}, {"c", text("inside")}}},
        // Entities, character references and CDATA are text.
        {"<r><t>a &amp; b &lt;c&gt; &#65;</t><d><![CDATA[ <raw> ]]></d></r>",
         {{"t", text("a & b <c> A")}, {"d", text("<raw>")}}},
        // Attribute values are kept exactly, spaces included.
        {"<r><e v=\"  spaced  \"/></r>", {{"e", QVariantMap{{"v", text("  spaced  ")}}}}},
        // The top-level element's attributes count once it has a child node.
        {"<r id=\"7\"><k>v</k></r>", {{"id", text("7")}, {"k", text("v")}}},
        {"<r id=\"7\"/>", {}},
        {"<r id=\"7\">   </r>", {}},
        {"<r/>", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(doc(c.xml), c.record) << c.xml;
}

TEST(ParseUtilXmlTest, MailboxAnswerWithOneOrManyMessages)
{
    const QVariantMap one =
        doc("<response><messages><message id=\"1\"><type>vm</type></message></messages></response>");
    // A single message parses as a map, so FormatToArray has to wrap it before a caller can loop
    // over one or many in the same way.
    const QVariantList oneList = FormatUtil::FormatToArray(one.value("messages").toMap().value("message"));
    ASSERT_EQ(oneList.size(), 1);
    EXPECT_EQ(oneList[0].toMap().value("type"), text("vm"));
    EXPECT_EQ(oneList[0].toMap().value("id"), text("1"));

    // Here id is a child element and above it was an attribute; both are read under the same key.
    const QVariantMap two =
        doc("<response><messages><message><id>1</id></message><message><id>2</id></message>"
            "</messages></response>");
    const QVariantList twoList = FormatUtil::FormatToArray(two.value("messages").toMap().value("message"));
    ASSERT_EQ(twoList.size(), 2);
    EXPECT_EQ(twoList[1].toMap().value("id"), text("2"));

    // An empty messages element is text, so a caller that goes straight on to toMap() gets an
    // empty map and finds no message in it.
    const QVariantMap none = doc("<response><messages></messages><result>PASS</result></response>");
    EXPECT_TRUE(none.value("messages").toString().isEmpty());
    EXPECT_EQ(none.value("result"), text("PASS"));
}

TEST(ParseUtilXmlTest, BrokenDocumentsGiveNothing)
{
    // The second root and the trailing text come after a complete first element, so they are
    // noticed only if parsing reads on to the end of the input.
    for (const char *bad : {"", "   ", "not xml", "<a><b></a>", "<a>", "<a></a><b></b>", "<a></a>trailing",
                            "<a x=1></a>", "<?xml version=\"1.0\"?>", "<a>&undefined;</a>"}) {
        QString error;
        EXPECT_FALSE(ParseUtil::parseXMLDocument(QByteArray(bad), &error).has_value()) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

TEST(ParseUtilXmlTest, DeepNestingIsRefusedNotRecursed)
{
    // The tags balance, so the depth alone is the ground for refusal. One call per level would
    // need 100000 stack frames here.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    EXPECT_FALSE(ParseUtil::parseXMLDocument(deep).has_value());

    // A hundred levels must still pass, so the limit lies somewhere between 100 and 100000.
    QByteArray fine;
    for (int i = 0; i < 100; ++i)
        fine += "<a>";
    fine += "x";
    for (int i = 0; i < 100; ++i)
        fine += "</a>";
    EXPECT_TRUE(ParseUtil::parseXMLDocument(fine).has_value());
}

TEST(ParseUtilXmlTest, ElementLevelCallsReadOneElement)
{
    // Each call starts with the reader on a start tag and must read up to the matching end tag.
    // readNextStartElement() returns false when it meets an end tag, so the checks for f and g
    // hold only if the call before has used up its own element.
    QXmlStreamReader reader(QByteArray("<r><e a=\"1\">t</e><f>u</f><g><h>v</h></g></r>"));
    ASSERT_TRUE(reader.readNextStartElement()); // r
    ASSERT_TRUE(reader.readNextStartElement()); // e
    EXPECT_EQ(ParseUtil::_determineType(reader), QVariant(QVariantMap{{"a", text("1")}}));
    ASSERT_TRUE(reader.readNextStartElement()); // f
    EXPECT_EQ(ParseUtil::_determineType(reader), text("u"));
    ASSERT_TRUE(reader.readNextStartElement()); // g
    EXPECT_EQ(ParseUtil::parseXML(reader), (QVariantMap{{"h", text("v")}}));
    EXPECT_FALSE(reader.hasError());

    // All dashes change, not just the first. The way back cannot tell a former dash from an
    // underscore that was there from the start.
    EXPECT_EQ(ParseUtil::_removeDash("a-b-c"), QStringLiteral("a_b_c"));
    EXPECT_EQ(ParseUtil::_removeUnderscore("a_b_c"), QStringLiteral("a-b-c"));
}
