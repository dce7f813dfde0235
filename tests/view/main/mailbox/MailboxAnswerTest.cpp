// The mailbox list answer as recorded answers give it: which answers load and which fail, the items kept,
// the row fields of every kind and state, the desktop menus, the date order, and the action answer test.

#include "view/main/mailbox/MailboxRequest.h"
#include "view/main/mailbox/MailboxRows.h"

#include "data/MailboxMessageData.h"
#include "view/widget/GridRowRules.h"

#include "util/QtPrint.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

namespace {

// A file that does not open adds a test failure but does not stop the test: the read then gives no
// bytes, and the caller goes on as if the service had sent an empty answer.
QByteArray fixture(const QString &name)
{
    // The macro must be a string literal, because it is joined with "/mailbox/" at compile time.
    QFile f(QStringLiteral(ZDRVX_FIXTURES "/mailbox/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The ids keep the order of the list, so one comparison checks which items are there and in what
// order.
QStringList ids(const QList<std::shared_ptr<MailboxMessageData>> &items)
{
    QStringList out;
    for (const auto &item : items)
        out << item->domainid();
    return out;
}

// Reaches the id through the item each row carries and dereferences it unchecked, so a row without
// an item must not be passed in.
QStringList ids(const GridRows &rows)
{
    QStringList out;
    for (const GridRow &row : rows)
        out << MailboxRows::item(row)->domainid();
    return out;
}

// Does not look at whether the answer loaded. A fixture that fails to load gives no rows, which
// the callers notice through a wrong row count or a missing id.
GridRows rowsOf(const QString &file, const QVariantMap &menus = {})
{
    return MailboxRows::buildAll(MailboxRequest::readList(fixture(file)).items, menus);
}

// Returns the first row with the id. A miss is recorded as a failure and gives an empty map
// instead of null, so a chained value() reads an invalid variant. That map lives only as long as
// the caller holds the returned pointer.
GridRow rowById(const GridRows &rows, const QString &id)
{
    for (const GridRow &row : rows)
        if (MailboxRows::item(row)->domainid() == id)
            return row;
    ADD_FAILURE() << "no row " << id.toStdString();
    return std::make_shared<QVariantMap>();
}

// With no zone given, QDateTime takes local time, so the row dates are compared as local times
// too.
QDateTime local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

TEST(MailboxAnswerTest, AnswersThatLoadAndAnswersThatFail)
{
    // hasMessages and ids are separate on purpose: all-skipped.xml has messages but none that is
    // kept, while empty-mailbox.xml has none to begin with. Both count as loaded.
    const struct {
        const char *file;
        bool loaded;
        bool hasMessages;
        QStringList ids;
    } cases[] = {
        {"one-message.xml", true, true, {"17"}},
        {"empty-domainid.xml", true, true, {"42"}},
        {"all-skipped.xml", true, true, {}},
        {"empty-mailbox.xml", true, false, {}},
        {"counters-only.xml", true, false, {}},
        {"accepted-with-result.xml", true, true, {"17"}},
        {"kinds.xml", true, true, {"101", "102", "103", "104", "105", "106", "107"}},
        // Failures, never an empty mailbox.
        {"not-xml.txt", false, false, {}},
        {"truncated.xml", false, false, {}},
        {"no-mailbox.xml", false, false, {}},
        {"refused.xml", false, false, {}},
        {"refused-with-list.xml", false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const MailboxRequest::ListAnswer answer = MailboxRequest::readList(fixture(c.file));
        EXPECT_EQ(answer.loaded, c.loaded);
        EXPECT_EQ(answer.hasMessages, c.hasMessages);
        EXPECT_EQ(ids(answer.items), c.ids);
        // Holds both ways: a loaded answer has a parsed map and no reason, a failed one has a
        // reason and nothing parsed, so no half-read data gets out of a failure.
        EXPECT_EQ(answer.parsed.isEmpty(), !c.loaded);
        EXPECT_EQ(answer.reason.isEmpty(), c.loaded);
    }
    // No bytes at all is a failure like the others and must say why.
    EXPECT_TRUE(MailboxRequest::readList({}).reason.size() > 0);
}

TEST(MailboxAnswerTest, TheParsedAnswerGoesOnUnchanged)
{
    const MailboxRequest::ListAnswer answer = MailboxRequest::readList(fixture("one-message.xml"));
    // toMap() on a missing key gives an empty map, so a lost msg_info shows up in the value checks
    // below and not as a crash.
    const QVariantMap info = answer.parsed.value("msg_info").toMap();
    EXPECT_EQ(info.value("quota_usage"), "52340");
    EXPECT_EQ(info.value("new_voicemails"), "1");
    // A single message reads as one record, and the item keeps every field of it.
    const QVariantMap message = answer.parsed.value("messages").toMap().value("message").toMap();
    EXPECT_EQ(message.value("domainid"), "17");
    ASSERT_EQ(answer.items.size(), 1);
    // Compares the whole map, so a field that was dropped, added or decoded on the way into the
    // item fails here.
    EXPECT_EQ(*answer.items[0]->data(), message);
    EXPECT_EQ(answer.items[0]->formatted_msgsource(), "(555) 1234");
    EXPECT_EQ(answer.items[0]->vtt_content(), "Call+me+back%2E"); // read as it is
}

TEST(MailboxAnswerTest, OneMessageRow)
{
    const GridRows rows = rowsOf("one-message.xml");
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap &row = *rows[0];
    EXPECT_EQ(row.value("icon"), "unread");
    EXPECT_EQ(row.value("type"), "VOICEMAIL");
    EXPECT_EQ(row.value("msgtype"), "VOICEMAIL");
    EXPECT_EQ(row.value("outbound"), false);
    EXPECT_EQ(row.value("conference"), false);
    EXPECT_EQ(row.value("from"), "Ada Lovelace (5551234)");
    EXPECT_EQ(row.value("cid"), "5551234");
    EXPECT_EQ(row.value("to"), "5550100");
    // The label is display text and date is the same moment as a value that can be sorted:
    // 12/26/26 09:15:07AM becomes 26 December 2026, 9:15:07, with the two-digit year read as 2026.
    EXPECT_EQ(row.value("dateLabel"), "12/26/26 09:15:07AM");
    EXPECT_EQ(row.value("date").toDateTime(), local(2026, 12, 26, 9, 15, 7));
    EXPECT_EQ(row.value("size"), "0:42");
    // No menus were passed, so the key must be absent, not present with an empty value.
    EXPECT_FALSE(row.contains("menu"));
    // Compares addresses: the row holds the very item that item() returns, so a change made
    // through one is seen through the other.
    EXPECT_EQ(MailboxRows::item(rows[0]).get(),
              row.value("mbdata").value<std::shared_ptr<MailboxMessageData>>().get());
}

TEST(MailboxAnswerTest, KindStateAndSenderOfEveryRow)
{
    const GridRows rows = rowsOf("kinds.xml");
    // The sender joins name and number, as in "Acme Fax (5552002)". Row 101 shows a number alone,
    // and row 105, with an empty cid, a name alone. Rows 102 and 103 lie at noon and half past
    // midnight, where a 12-hour clock reads 12 both times.
    const struct {
        const char *id;
        const char *icon;
        const char *type;
        bool outbound;
        bool conference;
        QString from;
        const char *cid;
        const char *to;
        QDateTime date;
        const char *size;
    } cases[] = {
        {"101", "unread", "FWD Fax", false, false, "5552001", "5552001", "5550100",
         local(2026, 12, 26, 8, 0, 0), "2 pages"},
        {"102", "read", "Fax", false, false, "Acme Fax (5552002)", "5552002", "5550100",
         local(2026, 12, 26, 12, 0, 0), "1 page"},
        // Deleted wins over unread; an empty context is an inbound recording.
        {"103", "delete", "Inbound Recording", false, false, "Bob (5552003)", "5552003", "5550100",
         local(2026, 12, 26, 0, 30, 0), "1:05"},
        {"104", "delete", "Outbound Recording", true, false, "5552004", "5552004", "5559999",
         local(2027, 1, 2, 15, 4, 5), "0:09"},
        // Only "1" is unread and only "D" is deleted.
        {"105", "read", "Conference Recording", false, true, "Board Meeting", "", "5550100",
         local(2026, 12, 24, 10, 0, 0), "45:00"},
        // Markup stays text; an escaped plus stays a plus; the number keeps its own plus.
        {"106", "unread", "SMS", false, false, "<b>Big</b> &amp; Co+ (+15552006)", "+15552006", "5550100",
         local(2026, 12, 20, 19, 7, 7), ""},
        {"107", "read", "VOICEMAIL", false, false, QString::fromUtf8("<i>Eve</i> \u00C9mile (5552007)"),
         "5552007", "5550100", local(2026, 12, 19, 1, 0, 0), "0:30"},
    };
    // Together with the lookup of each id below, the equal count proves that the answer gave no
    // row beyond the table.
    ASSERT_EQ(rows.size(), int(std::size(cases)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const QVariantMap &row = *rowById(rows, c.id);
        EXPECT_EQ(row.value("icon"), c.icon);
        EXPECT_EQ(row.value("type"), c.type);
        EXPECT_EQ(row.value("outbound"), c.outbound);
        EXPECT_EQ(row.value("conference"), c.conference);
        EXPECT_EQ(row.value("from").toString(), c.from);
        EXPECT_EQ(row.value("cid"), c.cid);
        EXPECT_EQ(row.value("to"), c.to);
        EXPECT_EQ(row.value("date").toDateTime(), c.date);
        EXPECT_EQ(row.value("size"), c.size);
    }
    // The rows come in the answer's order.
    EXPECT_EQ(ids(rows), QStringList({"101", "102", "103", "104", "105", "106", "107"}));
}

TEST(MailboxAnswerTest, DesktopRowsCarryTheMenuOfTheirStateAndFollowAChange)
{
    // Plain strings are enough as menus, since a row only hands on the value stored under the key
    // of its state. The text then tells which key was chosen.
    const QVariantMap menus{
        {"mailboxRead", "menu:read"}, {"mailboxUnRead", "menu:unread"}, {"mailboxDelete", "menu:delete"}};
    const GridRows rows = rowsOf("kinds.xml", menus);
    // The menu follows the same state as the icon: 101 is unread, 102 read and 103 deleted.
    EXPECT_EQ(rowById(rows, "101")->value("menu"), "menu:unread");
    EXPECT_EQ(rowById(rows, "102")->value("menu"), "menu:read");
    EXPECT_EQ(rowById(rows, "103")->value("menu"), "menu:delete");

    // A status change rewrites icon and menu from the item; the mobile rule drops a menu.
    const GridRow row = rowById(rows, "103");
    const auto item = MailboxRows::item(row);
    // Row 103 is both deleted and new. Clearing the first flag uncovers the second, so the row
    // becomes unread, and only clearing that one too makes it read.
    item->setDeleted("");
    MailboxRows::refresh(row, menus);
    EXPECT_EQ(row->value("icon"), "unread");
    EXPECT_EQ(row->value("menu"), "menu:unread");
    item->setIsNew("");
    MailboxRows::refresh(row, menus);
    EXPECT_EQ(row->value("icon"), "read");
    EXPECT_EQ(row->value("menu"), "menu:read");
    MailboxRows::refresh(row);
    EXPECT_FALSE(row->contains("menu"));
    // A row without an item is left alone.
    const GridRow bare = std::make_shared<QVariantMap>(QVariantMap{{"icon", "x"}});
    // "x" is none of the icons a refresh writes, so a rewrite of this row would show.
    MailboxRows::refresh(bare, menus);
    EXPECT_EQ(bare->value("icon"), "x");
}

TEST(MailboxAnswerTest, UndatedRowsSortLastAndNeverBreakTheSort)
{
    GridRows rows = rowsOf("bad-dates.xml");
    ASSERT_EQ(rows.size(), 7);
    for (const char *id : {"202", "204", "205", "207"})
        EXPECT_FALSE(rowById(rows, id)->value("date").toDateTime().isValid()) << id;
    // Text that is no date still reaches the label, so the row shows what the service sent.
    EXPECT_EQ(rowById(rows, "202")->value("dateLabel"), "yesterday");

    // Newest first; the undated rows after them, in their own order.
    GridRowRules::sort(rows, "date", &MailboxRows::compareDate, false);
    EXPECT_EQ(ids(rows), QStringList({"203", "206", "201", "202", "204", "205", "207"}));
    // The same list sorted again, or reversed, stays whole.
    GridRowRules::sort(rows, "date", &MailboxRows::compareDate, true);
    // Reversing turns the order of unequal rows but not of equal ones: the undated rows still read
    // 202, 204, 205, 207. Turning the finished list round would have put 207 first.
    EXPECT_EQ(ids(rows), QStringList({"202", "204", "205", "207", "201", "206", "203"}));
    // Starts from the reversed list and must reach the first result again, so the order of the
    // dated rows does not depend on how they came in.
    GridRowRules::sort(rows, "date", &MailboxRows::compareDate, false);
    EXPECT_EQ(ids(rows), QStringList({"203", "206", "201", "202", "204", "205", "207"}));

    // Whole seconds: dates within one second compare equal, and a missing row sorts as undated.
    const GridRow a = std::make_shared<QVariantMap>(QVariantMap{{"date", local(2026, 1, 1, 0, 0, 0)}});
    // 400 ms later but within the same second, so the comparison must give 0.
    const GridRow b =
        std::make_shared<QVariantMap>(QVariantMap{{"date", local(2026, 1, 1, 0, 0, 0).addMSecs(400)}});
    EXPECT_EQ(MailboxRows::compareDate(a, b), 0);
    // The signs must be opposite when the arguments are swapped, or the sort has no consistent
    // order to work with.
    EXPECT_LT(MailboxRows::compareDate(a, nullptr), 0);
    EXPECT_GT(MailboxRows::compareDate(nullptr, a), 0);
}

TEST(MailboxAnswerTest, CountsCoverEveryGivenRow)
{
    // The four places are voicemail, SMS, recording and fax. A row counts once, with deleted ahead
    // of new: 103 is also unread but adds only to typeDel. The sums 2, 3 and 2 make up the seven
    // rows.
    MailboxCounts expected;
    expected.typeNew = {0, 1, 0, 1}; // the SMS, the forwarded fax
    expected.typeOld = {1, 0, 1, 1}; // the voicemail, the conference recording, the fax
    expected.typeDel = {0, 0, 2, 0}; // both deleted recordings
    EXPECT_EQ(MailboxRows::count(rowsOf("kinds.xml")), expected);
}

TEST(MailboxAnswerTest, OnlyOkInsideResultConfirmsAnAction)
{
    // The match is exact in case and in place: msg must sit directly in result, as an element or
    // as an attribute, and hold plain text. OK one level higher, one level deeper or as the text
    // of result itself does not count.
    const struct {
        const char *answer;
        bool success;
    } cases[] = {
        {"<response><result><msg>OK</msg></result></response>", true},
        {"<?xml version=\"1.0\"?><response><result msg=\"OK\"/></response>", true},
        {"<response><result code=\"0\"><msg>OK</msg></result></response>", true},
        {"<response><result><msg>ok</msg></result></response>", false},
        {"<response><result><msg>Ok</msg></result></response>", false},
        {"<response><result><msg>FAILED</msg></result></response>", false},
        {"<response><msg>OK</msg></response>", false},
        {"<response msg=\"OK\"><result/></response>", false},
        {"<response><result>OK</result></response>", false},
        {"<response><result><msg><code>OK</code></msg></result></response>", false},
        {"<response></response>", false},
        {"<response><result><msg>OK</msg></result>", false}, // cut off
        {"OK", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(MailboxRequest::actionSucceeded(c.answer), c.success);
    }
}
