/*
 * Checks how mailbox items and call history rows become the fields a message shows.
 * MailboxMessageData wraps the raw fields, derives a label and flags from type and context, and
 * decodes percent codes. MessageData takes either a row holding such an item under "mbdata" or,
 * with its second argument true, a call history row, and works out sender, type, content and
 * status from it. A mailbox message keeps hold of its item but copies the flags, so later changes
 * to the item show only after refresh.
 */
#include "data/MessageData.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MailboxMessageData> item(const QVariantMap &fields)
{
    return std::make_shared<MailboxMessageData>(fields);
}

// The item travels in the row as a shared pointer inside a QVariant, so the message and the test
// work on the same object.
QVariantMap row(const std::shared_ptr<MailboxMessageData> &data)
{
    return {{"mbdata", QVariant::fromValue(data)}};
}

TEST(MailboxMessageDataTest, LabelsAndFlags)
{
    // The context matters only for some types: MEETME makes a CALLREC a conference recording but
    // leaves a VOICEMAIL as it is, with the conference flag off. An unknown or empty context makes
    // a recording inbound.
    const struct {
        const char *type, *context, *label;
        bool outbound, conference;
    } cases[] = {
        {"CALLREC", "VMCB", "Outbound Recording", true, false},
        {"CALLREC", "MEETME", "Conference Recording", false, true},
        {"CALLREC", "", "Inbound Recording", false, false},
        {"CALLREC", "OTHER", "Inbound Recording", false, false},
        {"FAX", "WEBSCRIPT", "FWD Fax", false, false},
        {"FAX", "VMCB", "Fax", false, false},
        {"VOICEMAIL", "MEETME", "VOICEMAIL", false, false},
        {"SMS", "", "SMS", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.context);
        auto m = item({{"msgtype", c.type}, {"context", c.context}});
        EXPECT_EQ(m->statusLabel(), c.label);
        EXPECT_EQ(m->isOutbound(), c.outbound);
        EXPECT_EQ(m->isConference(), c.conference);
    }
}

TEST(MailboxMessageDataTest, PercentDecoding)
{
    // "%XX" and "%uXXXX" each name one character code, so "%u20ac" gives the euro sign. Incomplete
    // or non-hex codes stay as written, and a plus is not turned into a space. The expected bytes
    // are split into two literals because "ber" begins with hex digits, which would otherwise be
    // read as part of the escape before them.
    const std::pair<const char *, QString> cases[] = {
        {"a%20b", "a b"},
        {"%41%42%7a", "ABz"},
        {"%u00FCber%u20ac", QString::fromUtf8("\xc3\xbc"
                                              "ber\xe2\x82\xac")},
        {"a+b", "a+b"},
        {"100%", "100%"},
        {"%zz%4", "%zz%4"},
        {"%u12", "%u12"},
        {"%E9", QString::fromUtf8("\xc3\xa9")}, // a code, not a UTF-8 byte
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(MailboxMessageData::percentDecode(QString::fromLatin1(in)), out) << in;
}

TEST(MessageDataTest, FromAMailboxRow)
{
    // Set before the message is built, since the content of audio and pdf messages is made from
    // this address.
    MainData::URL_MAIL_FE = "https://web/php/mail_frontend.php";
    auto m = item({{"msgtype", "SMS"},
                   {"msgdate", "12/24/26+09:05:07PM"},
                   {"called_dnis", "5550100"},
                   {"domainid", "D7"},
                   {"cnam", "Jane+Q%20Doe"},
                   {"msgsource", "5557777"},
                   {"msgtext", "Hi+there%21"},
                   {"vtt_content", "."},
                   {"new", "1"},
                   {"deleted", ""}});
    MessageData msg(row(m));
    // Here the plus signs do become spaces, unlike in percentDecode alone: "Jane+Q%20Doe" reads
    // "Jane Q Doe", and the number follows in brackets.
    EXPECT_EQ(msg.from, "Jane Q Doe (5557777)");
    EXPECT_EQ(msg.to, "5550100");
    EXPECT_EQ(msg.dnis, "5550100");
    EXPECT_EQ(msg.domainID, "D7");
    EXPECT_EQ(msg.type, MessageData::TYPE_TEXT);
    EXPECT_EQ(msg.status, "SMS");
    EXPECT_EQ(msg.content, "Hi there!");
    EXPECT_EQ(msg.vtt, ""); // "." means none
    // The source text has a two-digit year and a 12-hour time, so 09:05:07PM has to come out as
    // 21:05:07 in 2026.
    EXPECT_EQ(msg.date, QDateTime(QDate(2026, 12, 24), QTime(21, 5, 7)));
    EXPECT_TRUE(msg.isNew);
    EXPECT_FALSE(msg.isDeleted);
    EXPECT_EQ(msg.mailboxData(), m);

    // A status change through another holder of the item shows after refresh.
    m->setIsNew("");
    m->setDeleted("D");
    EXPECT_TRUE(msg.isNew);
    msg.refresh();
    EXPECT_FALSE(msg.isNew);
    EXPECT_TRUE(msg.isDeleted);
}

TEST(MessageDataTest, SenderAndKindsOfMailboxRows)
{
    MainData::URL_MAIL_FE = "fe";
    // The sender is the name alone, the number alone or empty, depending on which fields exist.
    // Audio and pdf types get the mail address as content, while an unknown type such as "ODD"
    // keeps its name as status and has no type or content.
    const struct {
        QVariantMap fields;
        const char *from, *status, *type, *content, *vtt;
    } cases[] = {
        {{{"msgtype", "VOICEMAIL"}, {"cnam", "Only+Name"}}, "Only Name", "VOICEMAIL", "audio", "fe", ""},
        {{{"msgtype", "FAX"}, {"msgsource", "555"}}, "555", "FAX", "pdf", "fe", ""},
        {{{"msgtype", "CALLREC"}, {"context", "VMCB"}, {"vtt_content", "hello+you%2E"}},
         "",
         "Outbound Recording",
         "audio",
         "fe",
         "hello you."},
        {{{"msgtype", "ODD"}}, "", "ODD", "", "", ""},
    };
    for (const auto &c : cases) {
        MessageData msg(row(item(c.fields)));
        SCOPED_TRACE(c.status);
        EXPECT_EQ(msg.from, c.from);
        EXPECT_EQ(msg.status, c.status);
        EXPECT_EQ(msg.type, c.type);
        EXPECT_EQ(msg.content, c.content);
        EXPECT_EQ(msg.vtt, c.vtt);
    }
}

TEST(MessageDataTest, FromACallHistoryRow)
{
    MainData::URL_MAIL_FE = "fe";
    const QDateTime when(QDate(2026, 12, 1), QTime(8, 0, 0));
    // VM is shown as VOICEMAIL, and both RECSTART and RECSTOP as RECORDING; the other states keep
    // their names. Only FAX becomes a pdf, and the rest count as audio.
    const std::pair<const char *, std::pair<const char *, const char *>> cases[] = {
        {"VM", {"VOICEMAIL", "audio"}},       {"FAX", {"FAX", "pdf"}},
        {"RECSTART", {"RECORDING", "audio"}}, {"RECSTOP", {"RECORDING", "audio"}},
        {"CALL", {"CALL", "audio"}},          {"LOCATING", {"LOCATING", "audio"}},
    };
    for (const auto &[status, expected] : cases) {
        MessageData msg({{"cid", "555"},
                         {"contact", "Unavailable"},
                         {"nickname", "Office"},
                         {"account", "5550100"},
                         {"date", when},
                         {"domainID", "D9"},
                         {"status", status}},
                        true);
        SCOPED_TRACE(status);
        EXPECT_EQ(msg.status, expected.first);
        EXPECT_EQ(msg.type, expected.second);
        EXPECT_EQ(msg.from, "555 (Unavailable)");
        EXPECT_EQ(msg.to, "Office");
        EXPECT_EQ(msg.dnis, "5550100");
        EXPECT_EQ(msg.date, when);
        EXPECT_EQ(msg.content, "fe");
        EXPECT_TRUE(msg.isHistory());
        EXPECT_FALSE(msg.mailboxData());
        // A history row has no mailbox item behind it, so refresh must cope with a null one and
        // leave the message not new.
        msg.refresh();
        EXPECT_FALSE(msg.isNew);
    }
}

} // namespace
