// LIST and EXPUNGE through the real web loader against the simulated web service: what the service
// receives (a password with "&", "+", "=" and "#" intact), the answers it scripts (refusals, malformed
// answers, HTTP errors, silence, delays on the manual clock), superseded requests, and the generated mailbox.

#include "view/main/mailbox/MailboxRequest.h"
#include "view/main/mailbox/MailboxRows.h"

#include "data/AccountData.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "dispatcher/MainDispatcher.h"
#include "platform/time/Clock.h"
#include "support/CtisimHarness.h"
#include "support/EventLoopWait.h"

#include "util/QtPrint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {

const QString BOX = QStringLiteral("5550100");
const QString OTHER = QStringLiteral("5550200");
// Each of these signs means something in a query or form: "&" parts fields, "+" reads as a space,
// "=" parts name from value and "#" ends the query. One left unescaped changes what the service
// receives.
const QString PASSWORD = QStringLiteral("a&b+c=d#e");

// Every item is new, the deleted ones included, so counters must let deleted win. Without a second
// argument the item is not deleted.
QMap<QString, QString> item(const QString &id, const QString &deleted = {})
{
    return {{"domainid", id}, {"msgtype", "VOICEMAIL"}, {"new", "1"}, {"deleted", deleted}};
}

// Two things have to move in these tests. Requests and answers travel on the event loop, which the
// wait helpers run, while scripted delays and the time limit pass only when a test advances the
// manual clock.
class MailboxRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = &Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        CtiScenario scenario;
        // The one deleted item lies in the middle, so an EXPUNGE must leave 17 and 43 in order.
        // The other account shares no id with this one, so an id tells whose answer arrived.
        scenario.accounts[BOX].mailbox = {item("17"), item("42", "D"), item("43")};
        scenario.accounts[OTHER].mailbox = {item("90")};
        QString error;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // request.
        ASSERT_TRUE(sim.start(scenario, &error)) << error.toStdString();
        MainData::applyConfig(sim.config());
        request = std::make_unique<MailboxRequest>();
        QObject::connect(request.get(), &MailboxRequest::listed,
                         [this](const MailboxRequest::ListAnswer &a) { lists << a; });
        QObject::connect(request.get(), &MailboxRequest::expunged,
                         [this](const MailboxRequest::ActionAnswer &a) { expunges << a; });
    }
    void TearDown() override
    {
        // The request goes first, because its connections write into this fixture's lists.
        request.reset();
        accounts.clear();
        // Deferred deletions otherwise wait for an event loop that no longer runs. They are
        // carried out here, before the shared state is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainDispatcher::reset();
        MainData::reset();
    }

    // The fixture keeps each account until TearDown, so a test may drop its own pointer. The
    // second argument counts up from 1 with the accounts made so far.
    std::shared_ptr<AccountData> account(const QString &number, const QString &pw = PASSWORD)
    {
        auto record = std::make_shared<QVariantMap>(
            QVariantMap{{AccountData::F_USERNAME, number}, {AccountData::F_PASSWORD, pw}});
        auto a = std::make_shared<AccountData>(record, int(accounts.size()) + 1, [] {});
        accounts << a;
        return a;
    }
    // Sets all four mail fields on each call, so an argument left out goes back to no script or no
    // delay. script(BOX, {}) therefore restores normal answers, while the other fields of the
    // account's script are kept.
    void script(const QString &number, const QString &list, qint64 listDelay = 0, const QString &expunge = {},
                qint64 expungeDelay = 0)
    {
        CtiAccountScript s = sim.web().accountScript(number);
        s.mailList = list;
        s.mailListDelayMs = listDelay;
        s.mailExpunge = expunge;
        s.mailExpungeDelayMs = expungeDelay;
        sim.web().setAccountScript(number, s);
    }
    // The mailbox requests the service has received.
    QList<CtiWebRequest> mailRequests()
    {
        // Takes in the requests of both accounts since the service started. Tests do not clear it,
        // so the counts they wait for add up over the whole test.
        QList<CtiWebRequest> out;
        for (const CtiWebRequest &r : sim.web().requests())
            if (r.path.endsWith("mail_frontend.php"))
                out << r;
        return out;
    }
    // Received is not answered: with a delay scripted, the answer still waits on the clock when
    // this returns. It also accepts more than count, so a test that needs an exact number checks
    // it separately.
    bool waitForMailRequests(int count)
    {
        return waitUntil([&] { return mailRequests().size() >= count; });
    }
    bool waitForLists(int count)
    {
        return waitUntil([&] { return lists.size() >= count; });
    }
    bool waitForExpunges(int count)
    {
        return waitUntil([&] { return expunges.size() >= count; });
    }

    Clock *clock = nullptr;
    CtisimHarness sim;
    std::unique_ptr<MailboxRequest> request;
    QList<std::shared_ptr<AccountData>> accounts;
    QList<MailboxRequest::ListAnswer> lists;
    QList<MailboxRequest::ActionAnswer> expunges;
};

} // namespace

TEST_F(MailboxRequestTest, ListIsAGetWhosePasswordArrivesIntactAndIsNeverLogged)
{
    const auto box = account(BOX);
    const quint64 serial = request->list(box);
    // 0 stands for no request, so a sent one must have another serial.
    EXPECT_NE(serial, 0u);
    EXPECT_TRUE(request->isPending());
    ASSERT_TRUE(waitForLists(1));

    const QList<CtiWebRequest> seen = mailRequests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_TRUE(seen[0].body.isEmpty());
    EXPECT_EQ(seen[0].query.queryItemValue("action"), "LIST");
    EXPECT_EQ(seen[0].value("dnis"), BOX);
    EXPECT_EQ(seen[0].value("pw"), PASSWORD);
    // Action, dnis and pw make three. An unescaped "&" in the password would have split off a
    // further parameter.
    EXPECT_EQ(seen[0].query.queryItems().size(), 3);

    const MailboxRequest::ListAnswer &answer = lists[0];
    EXPECT_TRUE(answer.loaded);
    EXPECT_EQ(answer.account, box);
    EXPECT_EQ(answer.dnis, BOX);
    EXPECT_EQ(answer.serial, serial);
    ASSERT_EQ(answer.items.size(), 3);
    EXPECT_EQ(answer.items[1]->deleted(), "D");
    // All three items are new, but 42 is deleted and does not count as new, which leaves 2.
    EXPECT_EQ(answer.parsed.value("msg_info").toMap().value("new_voicemails"), "2");
    EXPECT_FALSE(request->isPending());
    // The handle is idle again once the answer is out, so the serial has to be read from the
    // answer itself.
    EXPECT_EQ(request->serial(), 0u);

    for (const QString &line : std::as_const(MainData::LOG)) {
        EXPECT_FALSE(line.contains(PASSWORD)) << line.toStdString();
        // The same password starts this way once escaped, so a logged URL would be caught as well
        // as the plain text.
        EXPECT_FALSE(line.contains("a%26b")) << line.toStdString();
    }
}

TEST_F(MailboxRequestTest, ExpungeIsAFormPostThatRemovesOnlyTheDeletedItems)
{
    const auto box = account(BOX);
    const quint64 serial = request->expunge(box);
    ASSERT_TRUE(waitForExpunges(1));

    const QList<CtiWebRequest> seen = mailRequests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].method, "POST");
    // With an empty query, the password travels in the body alone and not in the address.
    EXPECT_TRUE(seen[0].query.isEmpty());
    // The escapes are %26 for "&", %2B for "+", %3D for "=" and %23 for "#". A bare "+" in a form
    // body would be read as a space.
    EXPECT_EQ(seen[0].body, "action=EXPUNGE&dnis=5550100&pw=a%26b%2Bc%3Dd%23e");
    EXPECT_EQ(seen[0].value("pw"), PASSWORD);

    EXPECT_TRUE(expunges[0].answered);
    EXPECT_TRUE(expunges[0].success);
    EXPECT_EQ(expunges[0].account, box);
    EXPECT_EQ(expunges[0].serial, serial);
    const auto left = sim.web().mailbox(BOX);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].value("domainid"), "17");
    EXPECT_EQ(left[1].value("domainid"), "43");
    // Only the mailbox named by dnis is emptied.
    EXPECT_EQ(sim.web().mailbox(OTHER).size(), 1);
    for (const QString &line : std::as_const(MainData::LOG))
        EXPECT_FALSE(line.contains(PASSWORD)) << line.toStdString();
}

TEST_F(MailboxRequestTest, ScriptedListAnswersThatFail)
{
    const auto box = account(BOX);
    const char *scripts[] = {"NOTXML", "HTTP500", "TRUNCATED", "NOMAILBOX", "INVALID LOGIN"};
    for (const char *answer : scripts) {
        SCOPED_TRACE(answer);
        // Without this, the wait below would be met at once by the answer of the previous round.
        lists.clear();
        script(BOX, answer);
        request->list(box);
        ASSERT_TRUE(waitForLists(1));
        EXPECT_FALSE(lists[0].loaded);
        EXPECT_TRUE(lists[0].items.isEmpty());
        EXPECT_TRUE(lists[0].parsed.isEmpty());
        EXPECT_FALSE(lists[0].reason.isEmpty());
        // A failure names its account too, so a receiver can tell whose list it was.
        EXPECT_EQ(lists[0].account, box);
    }
    // The mailbox was never touched, and a normal answer loads again.
    script(BOX, {});
    lists.clear();
    request->list(box);
    ASSERT_TRUE(waitForLists(1));
    EXPECT_TRUE(lists[0].loaded);
    EXPECT_EQ(lists[0].items.size(), 3);
}

TEST_F(MailboxRequestTest, ScriptedExpungeAnswers)
{
    const auto box = account(BOX);
    // answered and success differ: FULL and NOTXML come back as a reply that does not confirm the
    // action, while an HTTP error counts as no answer at all.
    const struct {
        const char *script;
        bool answered;
        bool success;
    } cases[] = {{"FULL", true, false}, {"NOTXML", true, false}, {"HTTP500", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        expunges.clear();
        script(BOX, {}, 0, c.script);
        request->expunge(box);
        ASSERT_TRUE(waitForExpunges(1));
        EXPECT_EQ(expunges[0].answered, c.answered);
        EXPECT_EQ(expunges[0].success, c.success);
        EXPECT_EQ(sim.web().mailbox(BOX).size(), 3); // nothing removed
    }
}

TEST_F(MailboxRequestTest, AnswersWaitForTheScriptedDelayOnTheManualClock)
{
    const auto box = account(BOX);
    script(BOX, {}, 1000, {}, 500);
    request->list(box);
    // The request must have reached the service before the clock moves, or the time would pass
    // before the delay has begun.
    ASSERT_TRUE(waitForMailRequests(1));
    clock->advance(999);
    EXPECT_TRUE(lists.isEmpty());
    clock->advance(1);
    // Once the delay is over, the answer still has to travel over the event loop, so the test
    // waits again.
    ASSERT_TRUE(waitForLists(1));
    EXPECT_TRUE(lists[0].loaded);

    request->expunge(box);
    ASSERT_TRUE(waitForMailRequests(2));
    clock->advance(499);
    EXPECT_TRUE(expunges.isEmpty());
    clock->advance(1);
    ASSERT_TRUE(waitForExpunges(1));
    EXPECT_TRUE(expunges[0].success);
}

TEST_F(MailboxRequestTest, AnUnansweredRequestFailsAtTheTimeLimit)
{
    const auto box = account(BOX);
    script(BOX, CtiAccountScript::SILENT, 0, CtiAccountScript::SILENT);
    request->list(box);
    ASSERT_TRUE(waitForMailRequests(1));
    // The clock has stood still since the request was made, so one millisecond short of the limit
    // nothing may be reported, and the next one must bring the failure.
    clock->advance(MailboxRequest::ANSWER_TIMEOUT_MS - 1);
    EXPECT_TRUE(lists.isEmpty());
    clock->advance(1);
    // Checked without waiting: the time limit reports from within advance() and needs no event
    // loop.
    ASSERT_EQ(lists.size(), 1);
    EXPECT_FALSE(lists[0].loaded);
    EXPECT_EQ(lists[0].account, box);

    MailboxRequest other;
    QList<MailboxRequest::ActionAnswer> answers;
    QObject::connect(&other, &MailboxRequest::expunged,
                     [&](const MailboxRequest::ActionAnswer &a) { answers << a; });
    other.expunge(box);
    ASSERT_TRUE(waitForMailRequests(2));
    clock->advance(MailboxRequest::ANSWER_TIMEOUT_MS);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].answered);
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(sim.web().mailbox(BOX).size(), 3);
}

TEST_F(MailboxRequestTest, ASupersededOrCancelledListIsNeverReported)
{
    const auto box = account(BOX);
    const auto other = account(OTHER);
    script(BOX, {}, 500);
    const quint64 first = request->list(box);
    // The first request is replaced only after the service has it, so that a late answer to it
    // really exists.
    ASSERT_TRUE(waitForMailRequests(1));
    const quint64 second = request->list(other);
    EXPECT_NE(first, second);
    EXPECT_EQ(request->account(), other);
    ASSERT_TRUE(waitForMailRequests(2));
    clock->advance(500); // the first answer goes out now, to a request that is gone
    ASSERT_TRUE(waitForLists(1));
    // The wait is met by one or more answers. This makes sure there is exactly one, with the first
    // list unreported.
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].serial, second);
    EXPECT_EQ(lists[0].account, other);
    EXPECT_EQ(lists[0].dnis, OTHER);
    ASSERT_EQ(lists[0].items.size(), 1);
    EXPECT_EQ(lists[0].items[0]->domainid(), "90");

    // A cancelled request reports nothing, and without an account nothing is sent.
    script(BOX, {}, 200);
    request->list(box);
    ASSERT_TRUE(waitForMailRequests(3));
    // Pending ends at once. The 200 ms that follow let the scripted answer fall due, and the final
    // count of lists shows that it was not reported.
    request->cancel();
    EXPECT_FALSE(request->isPending());
    clock->advance(200);
    EXPECT_EQ(request->list(nullptr), 0u);
    request->list(other);
    ASSERT_TRUE(waitForLists(2));
    EXPECT_EQ(lists[1].account, other);
    // Four requests went out: the replaced one, its successor, the cancelled one and the last. The
    // call with a null account added none, and only two of the four were reported.
    EXPECT_EQ(mailRequests().size(), 4);
    EXPECT_EQ(lists.size(), 2);
}

TEST_F(MailboxRequestTest, AHandleMayBeDestroyedFromItsOwnAnswer)
{
    const auto box = account(BOX);
    auto *handle = new MailboxRequest;
    bool reported = false;
    // Deletes the sender inside its own signal, so the code that emits must not touch the handle
    // afterwards. The result is copied out before the delete.
    QObject::connect(handle, &MailboxRequest::listed, [&](const MailboxRequest::ListAnswer &a) {
        reported = a.loaded;
        delete handle;
    });
    handle->list(box);
    ASSERT_TRUE(waitUntil([&] { return reported; }));
    // Carries out deletions still queued from the request, so that one which reached for the
    // deleted handle would do so within this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MailboxRequestTest, GeneratedMailboxListsInFullWithMatchingCounters)
{
    const auto box = account(BOX);
    // Filling replaces what was there: the three items of SetUp are gone, as the exact 2000 below
    // shows.
    EXPECT_EQ(sim.sim().execute("mailbox 5550100 fill 2000"), "ok 2000");
    request->list(box);
    ASSERT_TRUE(waitForLists(1));
    ASSERT_TRUE(lists[0].loaded);
    ASSERT_EQ(lists[0].items.size(), 2000);

    const GridRows rows = MailboxRows::buildAll(lists[0].items);
    const MailboxCounts counts = MailboxRows::count(rows);
    const QVariantMap info = lists[0].parsed.value("msg_info").toMap();
    // Sets the service's own counters against a count made from the rows. The two are worked out
    // separately, so they agree only if both put items in the same kind and state.
    EXPECT_EQ(info.value("new_voicemails").toInt(), counts.typeNew.vm);
    EXPECT_EQ(info.value("old_callrecs").toInt(), counts.typeOld.rec);
    EXPECT_EQ(info.value("deleted_faxes").toInt(), counts.typeDel.fax);
    EXPECT_EQ(info.value("new_sms").toInt(), counts.typeNew.sms);
    // Guards the comparison above, which would mean little if no item were deleted.
    EXPECT_GT(counts.typeDel.vm + counts.typeDel.rec + counts.typeDel.fax + counts.typeDel.sms, 0);
    QSet<QString> types;
    for (const GridRow &row : rows) {
        EXPECT_TRUE(row->value("date").toDateTime().isValid())
            << row->value("dateLabel").toString().toStdString();
        types << row->value("type").toString();
    }
    EXPECT_EQ(types, QSet<QString>({"VOICEMAIL", "Fax", "FWD Fax", "SMS", "Inbound Recording",
                                    "Outbound Recording", "Conference Recording"}));
    // Newest first, a minute apart.
    EXPECT_EQ(rows[0]->value("date").toDateTime().secsTo(rows[1]->value("date").toDateTime()), -60);

    // The control lines script the answers too.
    EXPECT_EQ(sim.sim().execute("maillist 5550100 NOMAILBOX"), "ok");
    request->list(box);
    ASSERT_TRUE(waitForLists(2));
    EXPECT_FALSE(lists[1].loaded);
    EXPECT_EQ(sim.sim().execute("mailexpunge 5550100 OK 100"), "ok");
    // The last number of the control line is the delay in milliseconds.
    EXPECT_EQ(sim.web().accountScript(BOX).mailExpungeDelayMs, 100);
    EXPECT_EQ(sim.sim().execute("mailbox 5550100 clear"), "ok");
    EXPECT_TRUE(sim.web().mailbox(BOX).isEmpty());
    EXPECT_TRUE(sim.sim().execute("mailbox 5550100 fill many").startsWith("error"));
}

TEST(MailboxScenarioTest, ScenarioFieldsOfTheMailbox)
{
    QString error;
    const auto scenario = CtiScenario::fromJson(R"({"accounts": {"1": {
        "mailList": "NOTXML", "mailListDelayMs": 250, "mailExpunge": "FULL", "mailExpungeDelayMs": 50,
        "mailboxGenerate": 3, "mailbox": [{"domainid": "x1"}]}}})",
                                                &error);
    ASSERT_TRUE(scenario) << error.toStdString();
    const CtiAccountScript &a = scenario->account("1");
    EXPECT_EQ(a.mailList, "NOTXML");
    EXPECT_EQ(a.mailListDelayMs, 250);
    EXPECT_EQ(a.mailExpunge, "FULL");
    EXPECT_EQ(a.mailExpungeDelayMs, 50);
    CtiWeb web;
    web.setScenario(*scenario);
    const auto box = web.mailbox("1");
    // Generated items are added after the listed ones: x1 comes first, then three more ending in
    // g3. This differs from the fill command, which replaces the mailbox.
    ASSERT_EQ(box.size(), 4);
    EXPECT_EQ(box[0].value("domainid"), "x1");
    EXPECT_EQ(box[3].value("domainid"), "g3");
    // A negative count, a fraction, a negative delay and a number where text belongs must each
    // refuse the whole scenario, not fall back to a default.
    for (const char *bad :
         {R"({"accounts": {"1": {"mailboxGenerate": -1}}})",
          R"({"accounts": {"1": {"mailboxGenerate": 1.5}}})",
          R"({"accounts": {"1": {"mailListDelayMs": -5}}})", R"({"accounts": {"1": {"mailList": 3}}})"})
        EXPECT_FALSE(CtiScenario::fromJson(bad, &error)) << bad;
}
