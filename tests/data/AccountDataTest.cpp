/*
 * Follows one account through its state: defaults for missing fields, login flags, status actions,
 * notices and the password check over HTTP. The base fixture builds an AccountData from a field
 * map, counts its save callback and gathers the notices sent through the static dispatcher; the
 * derived one adds a simulated web service whose answer depends on the username. With a username
 * and a password present, a check starts in the constructor, so the service must be running and
 * its config applied before an account is made. Answers arrive on the real event loop, while the
 * timeout runs on a manual clock that the test moves.
 */
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/time/Clock.h"
#include "support/CtisimHarness.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Copies the fields into a new map, so no two accounts made here share a record.
AccountData::Record record(const QVariantMap &fields)
{
    return std::make_shared<QVariantMap>(fields);
}

class AccountDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Switched before an account exists, so the timeout of a check started in the constructor
        // already runs on the manual clock.
        Clock::useManual();
        MainDispatcher::reset();
        MainData::reset();
        MainDispatcher::addEventListener(MainEvent::NOTIFY_MSG, [this](const BasicEvent &e) {
            EXPECT_EQ(e.detail("type").toString(), "msg");
            notices << e.detail("msg").toString();
        });
    }
    void TearDown() override { MainDispatcher::reset(); }

    // Creates the account with the fixed id 4. The save callback captures the fixture and just
    // counts, so nothing is stored.
    std::unique_ptr<AccountData> make(const QVariantMap &fields)
    {
        return std::make_unique<AccountData>(record(fields), 4, [this] { ++saves; });
    }

    int saves = 0;
    QStringList notices;
};

TEST_F(AccountDataTest, DefaultsOfARecordThatLacksFields)
{
    // The password is present but empty, which differs from a missing one: present and empty means
    // there is nothing to check.
    auto a = make({{"username", "5550100"}, {"password", ""}});
    EXPECT_FALSE(a->isNewLogin()); // empty password: no check
    EXPECT_FALSE(a->isValidating());
    EXPECT_EQ(a->ID(), 4);
    // Selection is kept as text, so the default is the word "false" and not a boolean.
    EXPECT_EQ(a->isSelected(), "false");
    EXPECT_EQ(a->nickname(), "");
    EXPECT_TRUE(a->autoGetWC());
    EXPECT_TRUE(a->autoPlayWC());
    EXPECT_TRUE(a->showAccountStatus());
    EXPECT_TRUE(a->showCallStatus());
    EXPECT_FALSE(a->silent());
    EXPECT_FALSE(a->popOutlookContact());
    EXPECT_EQ(a->status(), AccountData::STATUS_NONE);
}

TEST_F(AccountDataTest, CredentialSettersMarkANewLogin)
{
    auto a = make({{"username", "5550100"}});
    // Setting the same value again still saves but does not count as a new login.
    a->setUsername("5550100"); // same non-empty value
    EXPECT_FALSE(a->isNewLogin());
    EXPECT_EQ(saves, 1);
    a->setPassword(""); // the record held none: new, even when empty
    EXPECT_TRUE(a->isNewLogin());
    a->setIsNewLogin(false);
    a->disableAutoSave();
    a->setUsername("5550101");
    EXPECT_TRUE(a->isNewLogin());
    a->setNickname("n");
    // The first username and the password gave one save each. setIsNewLogin adds none, and neither
    // do the two setters called after disableAutoSave.
    EXPECT_EQ(saves, 2);
    a->enableAutoSave();
    a->save();
    EXPECT_EQ(saves, 3);
    // The username set while auto save was off had reached the record all the same; switching it
    // off holds back the callback, not the change.
    EXPECT_EQ(a->baseData()->value("username").toString(), "5550101");
}

TEST_F(AccountDataTest, TheLoginNoticeShowsTheNicknameAsTyped)
{
    // The notice is rich text with its own br and font tags, so the nickname has to be escaped or
    // its markup would take effect.
    auto a = make({{"nickname", "<b>Sales</b> & Co"}, {"username", "1"}, {"password", ""}});
    a->setLoginData({{"result", "PASS"}, {"connection", "C9"}});
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first(), "&lt;b&gt;Sales&lt;/b&gt; &amp; Co<br>Login <font color='" +
                                   ThemeData::COLOR_SUCCESS_HEX + "'>Success!</font>");
}

TEST_F(AccountDataTest, ServerLoginAnswersAndNotices)
{
    auto a = make({{"nickname", "Office"}, {"username", "1"}, {"password", ""}});
    QList<bool> seen;
    // Notes the login state at the moment the action runs, which shows that the flags are updated
    // before the actions are called.
    a->addStatusAction([&](AccountData &acc) { seen << acc.loggedIn(); });

    a->unsetLoginData({{"result", "BADPW"}});
    EXPECT_TRUE(a->hasBadPW());
    EXPECT_TRUE(a->hasIssue());
    EXPECT_EQ(a->status(), AccountData::STATUS_ISSUE);
    // A later failure of another kind takes back the wrong-password flag, while the account as
    // such still has an issue.
    a->unsetLoginData({{"result", "NO PRIMARY LOGIN"}});
    EXPECT_FALSE(a->hasBadPW());
    a->setLoginData({{"result", "PASS"}, {"connection", "C9"}});
    EXPECT_TRUE(a->loggedIn());
    EXPECT_TRUE(a->isValid());
    EXPECT_FALSE(a->hasIssue());
    EXPECT_EQ(a->status(), AccountData::STATUS_CONNECTED);
    EXPECT_EQ(seen, QList<bool>({false, false, true}));
    EXPECT_EQ(
        notices,
        QStringList({"Office<br>Login <font color='" + ThemeData::COLOR_FAIL_HEX +
                         "'>Fail - Incorrect Password</font>",
                     "Office<br>Login <font color='" + ThemeData::COLOR_FAIL_HEX + "'>Fail</font>",
                     "Office<br>Login <font color='" + ThemeData::COLOR_SUCCESS_HEX + "'>Success!</font>"}));

    // reset: both flags cleared before the one run of the status actions.
    a->setHasIssue(true);
    a->setHasBadPW(true);
    // Cleared after the two setters, so that whatever they trigger does not count towards the
    // single run expected from reset.
    seen.clear();
    // The expectation sits inside the action because the order matters: checking after reset would
    // not show whether the flags were cleared before the call.
    a->addStatusAction([&](AccountData &acc) { EXPECT_FALSE(acc.hasIssue() || acc.hasBadPW()); });
    a->reset();
    EXPECT_EQ(seen, QList<bool>({false}));

    notices.clear();
    // With the account status switched off, a login answer is still processed but raises no
    // notice.
    a->setShowAccountStatus(false);
    a->setLoginData({});
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(AccountDataTest, StatusActionsOfDestroyedOwnersAndRemoval)
{
    auto a = make({});
    int runs = 0;
    auto owner = std::make_unique<QObject>();
    // Tied to an owner object, this action goes when the owner is destroyed and needs no removal.
    // The second one has no owner and is removed by its id. After both, another status change
    // leaves the count at 2.
    a->addStatusAction(owner.get(), [&](AccountData &) { ++runs; });
    const auto id = a->addStatusAction([&](AccountData &) { ++runs; });
    a->setLoggedIn(false);
    EXPECT_EQ(runs, 2);
    owner.reset();
    a->removeStatusAction(id);
    a->setLoggedIn(false);
    EXPECT_EQ(runs, 2);
}

// The password check against the simulated web service over HTTP on loopback.
class PasswordCheckTest : public AccountDataTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because it resets MainData; run after applyConfig, that reset
        // would wipe out the service's address.
        AccountDataTest::SetUp();
        CtiScenario scenario;
        for (const char *result : {"PASS", "BADPW", "FAIL"}) {
            // The username names the answer: 555PASS is accepted, 555BADPW gets a wrong-password
            // reply, and so on for the others.
            CtiAccountScript script;
            script.web = QString::fromLatin1(result);
            scenario.accounts.insert(QStringLiteral("555%1").arg(script.web), script);
        }
        CtiAccountScript notXml;
        notXml.web = CtiAccountScript::NOT_XML;
        scenario.accounts.insert("555NOTXML", notXml);
        CtiAccountScript silent;
        silent.web = CtiAccountScript::SILENT;
        scenario.accounts.insert("555SILENT", silent);
        QString error;
        ASSERT_TRUE(sim.start(scenario, &error)) << error.toStdString();
        MainData::applyConfig(sim.config());
    }

    // Starts a check (made at construction) and waits for its completion on the real event loop.
    void check(AccountData &a, bool *done)
    {
        // Replaces the check already running from construction. The pointer is captured by value,
        // so the caller's flag has to live until the completion runs.
        a.validate([done] { *done = true; });
        ASSERT_TRUE(QTest::qWaitFor([done] { return *done; }, 5000));
    }

    CtisimHarness sim;
};

TEST_F(PasswordCheckTest, AnswersSetTheFlags)
{
    // Only a wrong-password reply sets badPW. A plain failure and a reply that is not XML both
    // leave just the general issue.
    const struct {
        const char *number;
        bool issue, badPW, validated;
    } cases[] = {
        {"555PASS", false, false, true},
        {"555BADPW", true, true, false},
        {"555FAIL", true, false, false},
        {"555NOTXML", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // The password holds characters with a meaning in form encoding: sent unescaped, the plus
        // would arrive as a space and the ampersand would start a new field.
        auto a = make({{"username", c.number}, {"password", "p+w&x=y z"}});
        EXPECT_TRUE(a->isNewLogin());
        EXPECT_TRUE(a->isValidating()); // started at construction
        int actions = 0;
        a->addStatusAction([&](AccountData &) { ++actions; });
        bool done = false;
        check(*a, &done);
        EXPECT_FALSE(a->isValidating());
        EXPECT_EQ(a->hasIssue(), c.issue);
        EXPECT_EQ(a->hasBadPW(), c.badPW);
        EXPECT_EQ(a->isValidated(), c.validated);
        // Two checks were started, one at construction and one by the helper, but the replaced one
        // reports nothing.
        EXPECT_EQ(actions, 1);
        // Passing the password check is not a login; loggedIn changes with the server's login
        // answer.
        EXPECT_FALSE(a->loggedIn());
    }
    // The form reached the service intact, and the password is in no log line.
    const auto &requests = sim.web().requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().method, "POST");
    EXPECT_EQ(requests.last().value("pw"), "p+w&x=y z");
    EXPECT_EQ(requests.last().value("dnis"), "555NOTXML");
    for (const QString &line : MainData::LOG)
        EXPECT_FALSE(line.contains("p+w")) << line.toStdString();
}

TEST_F(PasswordCheckTest, BadPasswordThenPass)
{
    auto a = make({{"username", "555BADPW"}, {"password", "x"}});
    bool done = false;
    check(*a, &done);
    EXPECT_TRUE(a->hasBadPW());
    a->setUsername("555PASS");
    EXPECT_FALSE(a->isValidated()); // a change alone does not reset it
    done = false;
    check(*a, &done);
    EXPECT_FALSE(a->hasIssue());
    EXPECT_FALSE(a->hasBadPW());
    EXPECT_TRUE(a->isValidated());
}

TEST_F(PasswordCheckTest, NewCheckReplacesTheRunningOneAndKeepsItsCompletion)
{
    auto a = make({{"username", "555SILENT"}, {"password", "x"}});
    // Makes sure the constructor's check has really reached the service and is waiting there
    // before it gets replaced.
    ASSERT_TRUE(sim.web().waitForRequest("checkpw2.php"));
    int first = 0, second = 0, actions = 0;
    a->addStatusAction([&](AccountData &) { ++actions; });
    a->validate([&] { ++first; });
    a->setUsername("555PASS");
    a->validate([&] { ++second; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return second == 1; }, 5000));
    // The completion of the replaced check is carried over and runs with the answer to the last
    // one, so no caller is left waiting.
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(a->isValidated());
    EXPECT_EQ(actions, 1); // one answer: the replaced checks never report
    QTest::qWait(50);
    // Each counter was already 1, so a sum of 3 after the extra wait means that nothing ran a
    // second time.
    EXPECT_EQ(first + second + actions, 3);

    // Without a number or a password nothing starts and the completion is not kept.
    auto empty = make({{"username", "555PASS"}});
    bool called = false;
    empty->validate([&] { called = true; });
    EXPECT_FALSE(empty->isValidating());
    QTest::qWait(20);
    EXPECT_FALSE(called);
}

TEST_F(PasswordCheckTest, NoAnswerWithinThirtySecondsIsAFailedCheck)
{
    auto a = make({{"username", "555BADPW"}, {"password", "x"}});
    bool done = false;
    // A real wrong-password answer comes first, so that there is a flag whose survival can be
    // checked after the timeout.
    check(*a, &done);
    ASSERT_TRUE(a->hasBadPW());
    int actions = 0;
    a->addStatusAction([&](AccountData &) { ++actions; });
    a->setUsername("555SILENT");
    // The request count so far, so that the wait below skips the earlier requests and sees the new
    // one.
    const int from = sim.web().requests().size();
    bool ended = false;
    a->validate([&] { ended = true; });
    ASSERT_TRUE(sim.web().waitForRequest("checkpw2.php", 5000, from));
    // One millisecond short of the limit the check is still running, and the next millisecond ends
    // it. The completion runs inside advance, so no waiting is needed.
    Clock::instance().advance(AccountData::CHECK_TIMEOUT_MS - 1);
    EXPECT_TRUE(a->isValidating());
    EXPECT_FALSE(ended);
    Clock::instance().advance(1);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(a->isValidating());
    EXPECT_FALSE(a->isValidated());
    EXPECT_TRUE(a->hasBadPW()); // earlier flags kept, no status action
    EXPECT_EQ(actions, 0);
}

TEST_F(PasswordCheckTest, NoServiceIsAFailedCheckWithoutStatusActions)
{
    // Overrides the address from SetUp with a port where no service is expected. It comes before
    // the account is made because the check starts in the constructor.
    MainData::URL_VALID_PASSWORD = "http://127.0.0.1:1/php/checkpw2.php";
    auto a = make({{"username", "555PASS"}, {"password", "x"}});
    int actions = 0;
    a->addStatusAction([&](AccountData &) { ++actions; });
    bool done = false;
    check(*a, &done);
    EXPECT_FALSE(a->isValidated());
    // No answer differs from a bad one: an unreadable reply sets the issue flag, whereas a failed
    // connection leaves the flags as they were.
    EXPECT_FALSE(a->hasIssue());
    EXPECT_EQ(actions, 0);
}

} // namespace
