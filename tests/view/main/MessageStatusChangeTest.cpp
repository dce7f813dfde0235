// Mailbox status changes through the bus against the simulated web service: the form the service sees,
// the rows' items and icons after its answer, the events in order, history rows, refusals and failures,
// and requests that outlive their rows or their handler.

#include "view/main/MessageStatusChange.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "data/MenuData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/time/Clock.h"
#include "support/CtisimHarness.h"
#include "support/DisplayFixture.h"
#include "view/main/MainContentView.h"
#include "view/widget/IDataGrid.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace {

// Sends MESSAGE_CHANGE_REQUEST events to a MessageStatusChange handler and compares the events
// that come back, in order, with one text log. SetUp() scripts one mailbox per kind of answer, so
// the number a test passes as dnis decides how the service behaves. The handler listens from its
// construction, so makeHandler() must come before request(). Two kinds of time are in play:
// network answers arrive on the real event loop, while the answer timeout and the scripted delay
// move only with advance(). Rows are shared pointers that hold shared items, so a test sees the
// handler's changes through the pointers it kept.
const QString BOX = QStringLiteral("5550100");
// These numbers must match the account keys in the scenario in SetUp(): a refusal, an answer that
// is not XML, an HTTP 500, no answer at all, and a late answer.
const QString REFUSING = QStringLiteral("5550101");
const QString NOT_XML = QStringLiteral("5550102");
const QString BROKEN = QStringLiteral("5550103");
const QString SILENT = QStringLiteral("5550104");
const QString SLOW = QStringLiteral("5550105");
// Equals mailChangeDelayMs of the SLOW mailbox in the scenario; the two have to change together.
constexpr qint64 SLOW_MS = 1000;

// A mailbox row as the mailbox section makes it: its shared item under `mbdata`.
GridRow mailboxRow(const QString &id, const QString &isNew, const QString &deleted = {})
{
    // The item is shared, not copied into the row, so a change the handler makes to it is visible
    // to whoever holds the row.
    auto item = std::make_shared<MailboxMessageData>(QVariantMap{{"domainid", id},
                                                                 {"msgtype", "VOICEMAIL"},
                                                                 {"new", isNew},
                                                                 {"deleted", deleted},
                                                                 {"msgsource", "5551234"}});
    // Deleted wins over new: isNew "1" with deleted "D" gives "delete", and only without "D" does
    // "1" give "unread". The handler is expected to keep the same order.
    const QString icon = deleted == "D" ? "delete" : (isNew == "1" ? "unread" : "read");
    return std::make_shared<QVariantMap>(QVariantMap{{"icon", icon}, {"mbdata", QVariant::fromValue(item)}});
}

// Gives the row's own item, not a copy, so results can be compared by identity.
std::shared_ptr<MailboxMessageData> itemOf(const GridRow &row)
{
    return row->value("mbdata").value<std::shared_ptr<MailboxMessageData>>();
}

// The same kind of voicemail as the simulated service keeps it: plain strings, with no icon and no
// shared item.
QMap<QString, QString> simItem(const QString &id, const QString &isNew)
{
    return {{"domainid", id}, {"msgtype", "VOICEMAIL"}, {"new", isNew}, {"deleted", ""}};
}

// Shared ground for the tests: two listeners turn each event into a line of log, collect the
// updated items and count the answers. Helpers send requests and wait for that count.
class MessageStatusChangeTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The scripted answers as a scenario file gives them.
        QString error;
        // Only the first mailbox has items with different states. The failing ones need a single
        // unread item each, enough to show that it stays unread.
        const auto scenario = CtiScenario::fromJson(R"({"accounts": {
            "5550100": {"mailbox": [{"domainid": "17", "msgtype": "VOICEMAIL", "new": "1", "deleted": ""},
                                    {"domainid": "42", "msgtype": "VOICEMAIL", "new": "1", "deleted": ""},
                                    {"domainid": "43", "msgtype": "VOICEMAIL", "new": "", "deleted": ""}]},
            "5550101": {"mailChange": "FAIL", "mailbox": [{"domainid": "17", "new": "1"}]},
            "5550102": {"mailChange": "NOTXML", "mailbox": [{"domainid": "17", "new": "1"}]},
            "5550103": {"mailChange": "HTTP500", "mailbox": [{"domainid": "17", "new": "1"}]},
            "5550104": {"mailChange": "SILENT", "mailbox": [{"domainid": "17", "new": "1"}]},
            "5550105": {"mailChangeDelayMs": 1000, "mailbox": [{"domainid": "50", "new": "", "deleted": ""}]}}})",
                                                    &error);
        ASSERT_TRUE(scenario) << error.toStdString();
        ASSERT_TRUE(sim.start(*scenario, &error)) << error.toStdString();
        // The configuration is read once the simulator has started, and it has to be applied
        // before a handler sends anything, since requests go to the address held in MainData.
        MainData::applyConfig(sim.config());

        // What a section sees, with each row's icon as it is when its update arrives.
        MainDispatcher::addEventListener(MainEvent::MESSAGE_UPDATE, [this](const BasicEvent &e) {
            const auto item = e.detail("data").value<std::shared_ptr<MailboxMessageData>>();
            // Inside a lambda this leaves only the listener, not the test, so a missing item is
            // reported without being dereferenced below.
            ASSERT_TRUE(item);
            EXPECT_EQ(e.detail("domainid").toString(), item->domainid());
            EXPECT_EQ(e.origin(), &frame);
            updates << item;
            QString icon;
            // Looks up the icon at the moment the event arrives, which shows that the row is
            // changed before it is announced. An item that is in no watched row leaves the icon
            // empty, and the line ends in a space.
            for (const GridRow &row : std::as_const(watched))
                if (itemOf(row) == item)
                    icon = row->value("icon").toString();
            log << "update " + item->domainid() + " " + icon;
        });
        MainDispatcher::addEventListener(MainEvent::MESSAGE_CHANGE_RESPONSE, [this](const BasicEvent &e) {
            // A failed change has the key with a null value. The check tells that apart from a key
            // left out, which detail() alone might not.
            EXPECT_TRUE(e.details().contains("action"));
            EXPECT_EQ(e.origin(), &frame);
            const QVariant action = e.detail("action");
            log << QStringLiteral("response %1 %2")
                       .arg(action.isNull() ? "null" : action.toString(),
                            e.detail("success").toBool() ? "true" : "false");
            // Never set back during a test, unlike log, so waits in a loop count from a value
            // taken beforehand.
            ++responses;
        });
    }
    void TearDown() override
    {
        // The handler goes while the dispatcher and the fixture are still up, and before the
        // deferred deletes below are run.
        handler.reset();
        // Answered loaders go on the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DisplayFixture::TearDown();
    }

    // extraData can bring the menus of the desktop rows; empty, as by default, it gives the
    // handler of the mobile surface.
    void makeHandler(const QVariantMap &extraData = {})
    {
        handler = std::make_unique<MessageStatusChange>(&frame, extraData);
        // Without a parent the unique_ptr is the only owner. The events still name frame as their
        // origin, which both listeners check.
        handler->setParent(nullptr); // the test owns it
    }

    // Wraps the shared pointers themselves, so the handler works on the very rows the test holds.
    static QVariantList items(const GridRows &rows)
    {
        QVariantList list;
        for (const GridRow &row : rows)
            list << QVariant::fromValue(row);
        return list;
    }
    // Dispatching is synchronous: when this returns, the handler has taken the request or left it,
    // and pendingRequests() can be checked at once. The history key is added only when it is true,
    // so ordinary requests go without it.
    void request(const QString &action, const QString &dnis, const QVariantList &rows, bool history = false)
    {
        QVariantMap details{{"action", action}, {"dnis", dnis}, {"items", rows}};
        if (history)
            details.insert("history", true);
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::MESSAGE_CHANGE_REQUEST, nullptr, details));
    }
    // Waits on the real event loop for the answers to reach the handler.
    bool waitForResponses(int count)
    {
        // The five seconds are real time. The manual clock stands still meanwhile, so waiting here
        // can never set off the handler's own timeout. The result is false if the answers do not
        // come.
        return QTest::qWaitFor([&] { return responses >= count; }, 5000);
    }
    // The status-change requests the service received.
    QList<CtiWebRequest> changes()
    {
        QList<CtiWebRequest> out;
        // The simulator records every web request, so the others are dropped by the end of their
        // path.
        for (const CtiWebRequest &r : sim.web().requests())
            if (r.path.endsWith("mail_frontend.php"))
                out << r;
        return out;
    }
    // One request, answered: the change as a table row of the cases below.
    QString change(const GridRow &row, const QString &action)
    {
        // Starts from an empty log and waits for one answer more than before, so the returned text
        // holds the events of this change alone.
        log.clear();
        const int before = responses;
        request(action, BOX, items({row}));
        EXPECT_TRUE(waitForResponses(before + 1));
        return log.join(" | ");
    }

    CtisimHarness sim;
    QObject frame;
    std::unique_ptr<MessageStatusChange> handler;
    // Rows whose icons the update listener reports; a test fills it before sending when it expects
    // an icon in the log.
    GridRows watched;
    QStringList log;
    QList<std::shared_ptr<MailboxMessageData>> updates;
    int responses = 0;
};

} // namespace

TEST_F(MessageStatusChangeTest, MarkingTwoVoicemailsReadIsOnePostThenRowUpdatesInOrderThenTheAnswer)
{
    makeHandler();
    watched = {mailboxRow("17", "1"), mailboxRow("42", "1")};
    request(MailboxMessageData::ACTION_READ, BOX, items(watched));
    // Two rows make one request, so one is pending, not two.
    EXPECT_EQ(handler->pendingRequests(), 1);
    ASSERT_TRUE(waitForResponses(1));

    const QList<CtiWebRequest> posts = changes();
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, "POST");
    // The ids are joined with a comma, which is encoded as %2C in the body; the simulator decodes
    // it back to "17,42".
    EXPECT_EQ(posts[0].body, "action=MARK_AS_READ&domainid=17%2C42&mdnis=5550100");
    EXPECT_EQ(posts[0].value("domainid"), "17,42");
    // All fields travel in the body: nothing in the address, and no pw field in the form.
    EXPECT_TRUE(posts[0].query.isEmpty());
    EXPECT_FALSE(posts[0].form.hasQueryItem("pw"));

    // Each row is updated and announced in the order of the request, and the single answer closes
    // the sequence.
    EXPECT_EQ(log, QStringList({"update 17 read", "update 42 read", "response MARK_AS_READ true"}));
    for (const GridRow &row : std::as_const(watched)) {
        // Read is stored as an empty string, not as "0".
        EXPECT_EQ(itemOf(row)->isNew(), "");
        EXPECT_EQ(row->value("icon"), "read");
        EXPECT_FALSE(row->contains("menu")); // no menus on the mobile surface
    }
    // The events carry the rows' own items, and the simulated mailbox took the change.
    ASSERT_EQ(updates.size(), 2);
    // Identity, not equality of content: the listeners get the item the row holds.
    EXPECT_EQ(updates[0], itemOf(watched[0]));
    EXPECT_EQ(updates[1], itemOf(watched[1]));
    const auto box = sim.web().mailbox(BOX);
    EXPECT_EQ(box[0].value("new"), "");
    EXPECT_EQ(box[1].value("new"), "");
    EXPECT_EQ(handler->pendingRequests(), 0);
}

TEST_F(MessageStatusChangeTest, IconFollowsTheItemStateDeleteOverUnreadOverRead)
{
    makeHandler();
    // One row goes through all the steps, so each starts from the state the one before left.
    // Reading and unreading a deleted item changes isNew but keeps the delete icon; undeleting
    // then uncovers the "1" set by the step before, and the icon becomes unread.
    const GridRow row = mailboxRow("17", "1");
    watched = {row};
    const struct {
        QString action;
        QString isNew, deleted, icon;
    } steps[] = {
        {MailboxMessageData::ACTION_DELETE, "1", "D", "delete"}, // an unread item deleted
        {MailboxMessageData::ACTION_READ, "", "D", "delete"},
        {MailboxMessageData::ACTION_UNREAD, "1", "D", "delete"},
        {MailboxMessageData::ACTION_UNDELETE, "1", "", "unread"},
        {MailboxMessageData::ACTION_READ, "", "", "read"},
        {MailboxMessageData::ACTION_READ, "", "", "read"}, // read again: still sent and announced
    };
    // Raised once per step, so the repeated read at the end must make a sixth request even though
    // it changes nothing.
    int posts = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.action.toStdString() + " -> " + s.icon.toStdString());
        EXPECT_EQ(change(row, s.action), "update 17 " + s.icon + " | response " + s.action + " true");
        EXPECT_EQ(changes().size(), ++posts);
        EXPECT_EQ(itemOf(row)->isNew(), s.isNew);
        EXPECT_EQ(itemOf(row)->deleted(), s.deleted);
        EXPECT_EQ(row->value("icon"), s.icon);
    }
}

TEST_F(MessageStatusChangeTest, DesktopRowsGetTheMenuOfTheirIcon)
{
    // The menus are looked up by name in the extra data, one for each of the three icons.
    const QVariantMap menus{{"mailboxRead", MenuData::mailboxReadMenu()},
                            {"mailboxUnRead", MenuData::mailboxUnreadMenu()},
                            {"mailboxDelete", MenuData::mailboxDeletedMenu()}};
    makeHandler({{"menus", menus}});
    // The row starts as read and the first step marks it unread, so every step changes the icon
    // and has to replace the menu.
    const GridRow row = mailboxRow("17", "");
    const struct {
        QString action;
        QStringList menu;
    } steps[] = {{MailboxMessageData::ACTION_UNREAD, MenuData::mailboxUnreadMenu()},
                 {MailboxMessageData::ACTION_READ, MenuData::mailboxReadMenu()},
                 {MailboxMessageData::ACTION_DELETE, MenuData::mailboxDeletedMenu()}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.action.toStdString());
        // The returned log is not needed; the call matters because it waits until the answer has
        // been applied to the row.
        change(row, s.action);
        EXPECT_EQ(row->value("menu").toStringList(), s.menu);
    }
}

TEST_F(MessageStatusChangeTest, HistoryRowsPostTheirDomainIDAndChangeNoRow)
{
    makeHandler();
    // A message card opened from the call history names the call's row.
    const GridRow row = std::make_shared<QVariantMap>(
        QVariantMap{{"domainID", "900"}, {"cid", "5551234"}, {"status", "VM"}, {"account", BOX}});
    // A copy of the contents, not of the pointer, so that a change made through the shared row
    // would show.
    const QVariantMap before = *row;
    request(MailboxMessageData::ACTION_DELETE, BOX, items({row}), true);
    ASSERT_TRUE(waitForResponses(1));
    ASSERT_EQ(changes().size(), 1);
    EXPECT_EQ(changes()[0].body, "action=DELETE_V2&domainid=900&mdnis=5550100");
    // With no mailbox item to change there is no update event, only the answer.
    EXPECT_EQ(log, QStringList({"response DELETE_V2 true"}));
    EXPECT_EQ(*row, before);
}

TEST_F(MessageStatusChangeTest, RefusalsAndFailuresAnswerNullAndFalseAndChangeNothing)
{
    makeHandler();
    // Three different failures with one expected outcome: listeners learn that the change failed,
    // not why.
    const struct {
        QString dnis;
        const char *what;
    } cases[] = {
        {REFUSING, "a result whose msg is not OK"},
        {NOT_XML, "an answer that is not XML"},
        {BROKEN, "an HTTP error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const GridRow row = mailboxRow("17", "1");
        watched = {row};
        // The count runs on over the cases, so each waits for the next answer: 1, 2, then 3.
        const int before = responses;
        request(MailboxMessageData::ACTION_READ, c.dnis, items({row}));
        ASSERT_TRUE(waitForResponses(before + 1));
        EXPECT_EQ(log, QStringList({"response null false"}));
        // The handler changes nothing in advance: item and icon keep their old values until the
        // service confirms, so a failure has nothing to undo.
        EXPECT_EQ(itemOf(row)->isNew(), "1");
        EXPECT_EQ(row->value("icon"), "unread");
        EXPECT_EQ(sim.web().mailbox(c.dnis)[0].value("new"), "1");
    }
    // The list is not cleared between the cases, so this covers all three.
    EXPECT_TRUE(updates.isEmpty());
    EXPECT_EQ(handler->pendingRequests(), 0);

    // No service at all.
    log.clear();
    // The handler already exists at this point, so the case depends on the address being read for
    // each request and not kept from construction.
    MainData::URL_MAIL_FE = "http://127.0.0.1:1/php/mail_frontend.php";
    request(MailboxMessageData::ACTION_READ, BOX, items({mailboxRow("17", "1")}));
    // Three cases have been answered before, which makes this the fourth answer.
    ASSERT_TRUE(waitForResponses(int(std::size(cases)) + 1));
    EXPECT_EQ(log, QStringList({"response null false"}));
}

TEST_F(MessageStatusChangeTest, AnUnansweredRequestFailsAfterThirtySecondsOnTheClock)
{
    makeHandler();
    const GridRow row = mailboxRow("17", "1");
    request(MailboxMessageData::ACTION_DELETE, SILENT, items({row}));
    // Only when the service has the request is it certain that the missing answer, and not a slow
    // connection, is what the clock runs out on.
    ASSERT_TRUE(sim.web().waitForRequest("mail_frontend.php"));
    // One millisecond before the limit nothing may happen yet; the next one ends the request. This
    // pins the limit exactly.
    advance(MessageStatusChange::ANSWER_TIMEOUT_MS - 1);
    EXPECT_EQ(responses, 0);
    EXPECT_EQ(handler->pendingRequests(), 1);
    advance(1);
    // No wait is needed: the timeout fires inside advance(), so the failure is already logged. A
    // timed-out request answers like any other failure and leaves the row alone.
    EXPECT_EQ(log, QStringList({"response null false"}));
    EXPECT_EQ(itemOf(row)->deleted(), "");
    EXPECT_EQ(handler->pendingRequests(), 0);
}

TEST_F(MessageStatusChangeTest, AnswersAreAppliedInTheOrderTheyCome)
{
    makeHandler();
    const GridRow slowRow = mailboxRow("50", "");
    const GridRow fastRow = mailboxRow("17", "1");
    watched = {slowRow, fastRow};
    // The slow request goes first. Its answer waits for the manual clock, so the second one is
    // certain to overtake it.
    request(MailboxMessageData::ACTION_DELETE, SLOW, items({slowRow}));
    request(MailboxMessageData::ACTION_READ, BOX, items({fastRow}));
    EXPECT_EQ(handler->pendingRequests(), 2);
    ASSERT_TRUE(waitForResponses(1));
    // Requests do not queue behind each other: the later one is applied in full while the first is
    // still pending and its row unchanged.
    EXPECT_EQ(log, QStringList({"update 17 read", "response MARK_AS_READ true"}));
    EXPECT_EQ(itemOf(slowRow)->deleted(), "");
    EXPECT_EQ(sim.web().mailbox(SLOW)[0].value("deleted"), ""); // the service changes it as it answers
    ASSERT_EQ(handler->pendingRequests(), 1);

    // Lets the service send its answer. The answer still has to cross the real event loop, so a
    // wait follows.
    advance(SLOW_MS);
    ASSERT_TRUE(waitForResponses(2));
    EXPECT_EQ(log, QStringList({"update 17 read", "response MARK_AS_READ true", "update 50 delete",
                                "response DELETE_V2 true"}));
    EXPECT_EQ(sim.web().mailbox(SLOW)[0].value("deleted"), "D");
}

TEST_F(MessageStatusChangeTest, ARowItsOwnerDroppedIsHeldUntilTheAnswer)
{
    makeHandler();
    GridRow row = mailboxRow("17", "1");
    // Weak pointers watch the row and its item without keeping either alive.
    const std::weak_ptr<QVariantMap> weakRow = row;
    const std::weak_ptr<MailboxMessageData> weakItem = itemOf(row);
    request(MailboxMessageData::ACTION_READ, BOX, items({row}));
    row.reset(); // the list reloaded meanwhile
    // The test has let go of its pointer and the list passed to request() is gone, so the pending
    // request is what keeps the row.
    EXPECT_FALSE(weakRow.expired());
    ASSERT_TRUE(waitForResponses(1));
    // watched is empty in this test, so no icon is found and the line ends after the space.
    EXPECT_EQ(log, QStringList({"update 17 ", "response MARK_AS_READ true"}));
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0]->isNew(), "");
    // updates holds a reference to the item too; it has to go before the check that nothing else
    // does.
    updates.clear();
    // Nothing keeps it once the answer is handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weakRow.expired());
    EXPECT_TRUE(weakItem.expired());
}

TEST_F(MessageStatusChangeTest, RowsWithoutAUsableIdAreLeftOut)
{
    makeHandler();
    // Nothing to name: no request and no answer.
    request(MailboxMessageData::ACTION_READ, BOX, {});
    request(MailboxMessageData::ACTION_READ, BOX, items({mailboxRow("", "1"), mailboxRow("17,42", "1")}));
    // An empty list, an empty id and an id with a comma all leave nothing to send. The handler
    // then stays silent, so a caller must not count on an answer to every request.
    EXPECT_EQ(handler->pendingRequests(), 0);

    // An id that holds the list's separator would name other messages; the rest still go.
    const GridRow bad = mailboxRow("43,17", "1");
    // Sent as it is, "43,17" would join the list as two ids, 43 and 17. The row is skipped, and
    // its neighbours keep their order.
    watched = {mailboxRow("17", "1"), bad, mailboxRow("42", "1")};
    request(MailboxMessageData::ACTION_READ, BOX, items(watched));
    ASSERT_TRUE(waitForResponses(1));
    // One request in all, so the two above sent nothing either.
    ASSERT_EQ(changes().size(), 1);
    EXPECT_EQ(changes()[0].value("domainid"), "17,42");
    EXPECT_EQ(log, QStringList({"update 17 read", "update 42 read", "response MARK_AS_READ true"}));
    // A row left out is also left unchanged when the answer for the others comes.
    EXPECT_EQ(itemOf(bad)->isNew(), "1");
}

TEST_F(MessageStatusChangeTest, ValuesAreEncodedSoTheyCannotAddFields)
{
    makeHandler();
    // Unencoded, these values would make five fields: a second mdnis from the id and a pw from the
    // number. The space and the plus sign are there because a form writes a space as "+", so a
    // bare plus would come back as a space.
    request(MailboxMessageData::ACTION_READ, "5550100&pw=x", items({mailboxRow("17&mdnis=9 +", "1")}));
    // Only an answer is awaited, not a success: the test is about what was sent.
    ASSERT_TRUE(waitForResponses(1));
    ASSERT_EQ(changes().size(), 1);
    const CtiWebRequest &post = changes()[0];
    EXPECT_EQ(post.form.queryItems().size(), 3);
    EXPECT_EQ(post.value("mdnis"), "5550100&pw=x");
    EXPECT_EQ(post.value("domainid"), "17&mdnis=9 +");
}

TEST_F(MessageStatusChangeTest, ClearDropsTheRequestsUnderWayAndTheSubscription)
{
    makeHandler();
    const GridRow row = mailboxRow("17", "1");
    request(MailboxMessageData::ACTION_READ, SILENT, items({row}));
    // The request has to be under way before clear(), or the test would only show that an unsent
    // one is dropped.
    ASSERT_TRUE(sim.web().waitForRequest("mail_frontend.php"));
    handler->clear();
    EXPECT_EQ(handler->pendingRequests(), 0);
    // The full timeout passes without a failure being announced, so a dropped request ends
    // silently.
    advance(MessageStatusChange::ANSWER_TIMEOUT_MS);
    // This mailbox would answer normally. Nothing becomes pending, which shows that clear() also
    // ended the subscription; the handler cannot be used again just by sending a request.
    request(MailboxMessageData::ACTION_READ, BOX, items({row}));
    EXPECT_EQ(handler->pendingRequests(), 0);
    EXPECT_EQ(responses, 0);
    EXPECT_EQ(itemOf(row)->isNew(), "1");
}

TEST_F(MessageStatusChangeTest, AHandlerDestroyedByAnUpdateListenerStopsThere)
{
    makeHandler();
    watched = {mailboxRow("17", "1"), mailboxRow("42", "1")};
    // Comes after the listener from SetUp(), which still logs the first update; then the handler
    // is destroyed in the middle of its own loop over the rows.
    MainDispatcher::addEventListener(MainEvent::MESSAGE_UPDATE,
                                     [this](const BasicEvent &) { handler.reset(); });
    request(MailboxMessageData::ACTION_READ, BOX, items(watched));
    // No answer event will come, so the wait is for the handler to be gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handler; }, 5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After an update event the handler has to check that it still exists before touching the next
    // row or sending the answer.
    EXPECT_EQ(log, QStringList({"update 17 read"}));
    // The second item is still unread, so each item is changed just before its own event and not
    // all of them up front.
    EXPECT_EQ(itemOf(watched[1])->isNew(), "1");
}

TEST(MessageStatusChangeAnswerTest, OnlyResultMsgOkConfirms)
{
    // The result has three values: true for a confirmation, false for well-formed XML that does
    // not confirm, and no value for text that cannot be parsed, such as an empty answer or one
    // with a missing end tag. The match is strict: "ok" fails on case, msg must sit directly in
    // result, and two results confirm nothing even if both say OK.
    const struct {
        QByteArray answer;
        std::optional<bool> confirmed;
    } cases[] = {
        {"<response><result><msg>OK</msg></result></response>", true},
        {"<?xml version=\"1.0\"?><r><result msg=\"OK\"/></r>", true},
        {"<response><result><msg> OK </msg></result></response>", true}, // leaf text is trimmed
        {"<response><result><msg>ok</msg></result></response>", false},
        {"<response><result><msg>FAIL</msg></result></response>", false},
        {"<response><msg>OK</msg></response>", false},
        {"<response><result>OK</result></response>", false},
        {"<response><result><msg>OK</msg></result><result><msg>OK</msg></result></response>", false},
        {"<response><result><msg><msg>OK</msg></msg></result></response>", false},
        {"<response/>", false},
        {"Service temporarily unavailable", std::nullopt},
        {"", std::nullopt},
        {"<response><result><msg>OK</msg></result>", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        EXPECT_EQ(MessageStatusChange::confirmed(c.answer), c.confirmed);
    }
}

// The content frame owns the one handler: a request on the bus is sent once, answered with the frame as
// origin.
class ContentFrameStatusChangeTest : public DisplayFixture {
protected:
    // Gives the frame the full stage that its white area of 806 x 592 is laid out in.
    QSize stageSize() const override { return {1024, 768}; }
};

TEST_F(ContentFrameStatusChangeTest, TheFrameAnswersEveryRequestOnce)
{
    CtisimHarness sim;
    CtiScenario scenario;
    CtiAccountScript box;
    // The scenario is built in code here, since one mailbox with default answers is enough.
    box.mailbox = {simItem("17", "1")};
    scenario.accounts.insert(BOX, box);
    ASSERT_TRUE(sim.start(scenario));
    MainData::applyConfig(sim.config());
    // The frame is given the address of this local store, so it is deleted by hand at the end,
    // before the store goes out of scope.
    SaveData store(SaveData::BaseData{});
    auto *frame = new MainContentView(root());
    frame->setWhiteWidth(806);
    frame->setWhiteHeight(592);
    frame->initialize(&store);

    QList<QObject *> origins;
    // Collects one entry for each answer, so a second handler answering the same request would
    // lengthen the list.
    MainDispatcher::addEventListener(MainEvent::MESSAGE_CHANGE_RESPONSE,
                                     [&](const BasicEvent &e) { origins << e.origin(); });
    const GridRow row = mailboxRow("17", "1");
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::MESSAGE_CHANGE_REQUEST, nullptr,
                                            {{"action", MailboxMessageData::ACTION_READ},
                                             {"dnis", BOX},
                                             {"items", QVariantList{QVariant::fromValue(row)}}}));
    const auto handlers = frame->findChildren<MessageStatusChange *>();
    // The frame makes the handler itself and is its parent, so it can be found among the children.
    // Two of them would post every change twice.
    ASSERT_EQ(handlers.size(), 1);
    EXPECT_EQ(handlers[0]->pendingRequests(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !origins.isEmpty(); }, 5000));
    // The origin is the frame, not the handler, so listeners can tell which frame an answer
    // belongs to.
    EXPECT_EQ(origins, QList<QObject *>({frame}));
    EXPECT_EQ(row->value("icon"), "read");
    // Takes the handler with it; the deferred deletes that follow clear what the answered request
    // left behind while the simulator still runs.
    delete frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
