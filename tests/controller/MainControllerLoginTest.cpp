// Start-up, the login chain, logout, the reconnect machine and the server's EXIT.
#include "controller/ControllerFixture.h"

namespace {

// Each test scripts the server's answer per account, starts the server, seeds the settings file if
// it needs one and then starts the app, in that order. It judges the login chain by the commands
// the server received and the connections it accepted: LOGI1 opens the chain on a connection and
// LOGI2 follows for further accounts. A rejected first login restarts the connection at once,
// while a lost link goes through the reconnect steps with their 3-second delay, driven by
// advance(). The helper below turns a map from username to answer into such a script.
CtiScenario scenario(const QMap<QString, QString> &answers)
{
    CtiScenario s;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        CtiAccountScript a;
        a.login = it.value();
        s.accounts.insert(it.key(), a);
    }
    return s;
}

// The order matters, as the chain tries the accounts from first to last. The flag on 1001 marks it
// as selected, and with a selected account the app does not take the start for a first run.
const QList<SeedAccount> THREE = {{"1001", "First", true}, {"1002", "Second"}, {"1003", "Third"}};

// Adds no set-up of its own, because the tests differ in what must exist before the app starts.
// Each one has to start the server and the app itself.
class MainControllerLoginTest : public ControllerFixture {};

TEST_F(MainControllerLoginTest, FirstStartWritesTheDefaultsAndCompletesWithoutLogin)
{
    startServer();
    // Guards the check after the start: a file left over from elsewhere would make it pass without
    // the app having written anything.
    ASSERT_FALSE(QFile::exists(settingsPath()));
    startApp();
    ASSERT_TRUE(QFile::exists(settingsPath()));
    const auto data = readBack();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->accounts.isEmpty());
    EXPECT_EQ(data->startSection, QStringLiteral("About"));
    EXPECT_TRUE(store()->isNew());
    EXPECT_EQ(surface()->activation().value("isNew").toBool(), true);
    // The wizard first; the content waits hidden.
    EXPECT_NE(surface()->wizard(), nullptr);
    EXPECT_FALSE(surface()->contentHolder()->isVisible());

    // The chain reports completion even when there is no account to log in. Code that waits for
    // this event must not take it as proof of a login.
    ASSERT_TRUE(waitLoginsComplete());
    settle();
    EXPECT_EQ(received("^LOGI"), 0);
}

TEST_F(MainControllerLoginTest, TheFirstRunsAccountIsAddedAndLoggedIn)
{
    startServer(scenario({{"1001", "PASS"}}));
    startApp();
    // The empty chain of the start completes first. Waiting for it here makes the second
    // completion below belong to the added account.
    ASSERT_TRUE(waitLoginsComplete());
    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::ACCOUNT_ADD, nullptr, {{"username", "1001"}, {"password", "secret"}}));
    ASSERT_TRUE(waitLoginsComplete(2));
    EXPECT_EQ(received("^LOGI1\\|1001\\|secret\\|"), 1);
    ASSERT_EQ(store()->classAccounts().size(), 1);
    const auto account = store()->classAccounts()[0];
    EXPECT_TRUE(account->loggedIn());
    // No nickname was given, so the username stands in for it. The selection flag is held as the
    // text "true", not as a bool.
    EXPECT_EQ(account->nickname(), "1001");
    EXPECT_EQ(account->isSelected(), "true");
    const auto data = readBack();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->accounts.size(), 1);
    EXPECT_EQ(data->accounts[0]->value("username").toString(), "1001");
}

TEST_F(MainControllerLoginTest, ThreeAccountsLogInOnePrimaryAndTwoFollowing)
{
    startServer(scenario({{"1001", "PASS"}, {"1002", "PASS"}, {"1003", "PASS"}}));
    seedSettings(THREE);
    startApp();
    EXPECT_FALSE(store()->isNew());
    EXPECT_EQ(surface()->activation(), QVariantMap());
    EXPECT_TRUE(surface()->contentHolder()->isVisible()) << "the content shows at once";

    ASSERT_TRUE(waitLoginsComplete());
    settle();
    // The first account uses LOGI1 and the other two LOGI2, once each. The pattern on the next
    // lines would catch a second LOGI1 for either of them.
    EXPECT_EQ(received("^LOGI1\\|1001\\|pw\\|.*\\|LOGGEDIN\\|$"), 1);
    EXPECT_EQ(received("^LOGI2\\|1002\\|"), 1);
    EXPECT_EQ(received("^LOGI2\\|1003\\|"), 1);
    EXPECT_EQ(received("^LOGI1\\|100[23]"), 0);
    // Completion is announced once for the chain, after its last account, and not once per
    // account.
    EXPECT_EQ(count(MainEvent::ACCOUNT_LOGINS_COMPLETE), 1);
    for (const auto &account : store()->classAccounts()) {
        EXPECT_TRUE(account->loggedIn()) << account->username().toStdString();
        EXPECT_TRUE(account->isValid());
        EXPECT_FALSE(account->isNewLogin());
    }
    EXPECT_EQ(controller()->primaryAccount()->username(), "1001");
}

TEST_F(MainControllerLoginTest, BadPasswordOfTheFirstRestartsAndTriesTheNext)
{
    startServer(scenario({{"1001", "BADPW"}, {"1002", "PASS"}, {"1003", "PASS"}}));
    seedSettings(THREE);
    startApp();
    ASSERT_TRUE(waitLoginsComplete());
    settle();
    // The first connection sees LOGI1 for 1001 and its rejection. The second starts with LOGI1 for
    // 1002, which becomes the primary account, and goes on with LOGI2 for 1003. That makes two
    // connections, and 1001 is not tried again.
    EXPECT_EQ(received("^LOGI1\\|1001\\|"), 1);
    EXPECT_EQ(received("^LOGI1\\|1002\\|"), 1);
    EXPECT_EQ(received("^LOGI2\\|1003\\|"), 1);
    EXPECT_EQ(received("^LOGI2\\|1001\\|"), 0);
    EXPECT_EQ(server().acceptedCount(), 2); // the restart, without waiting for a reconnect
    EXPECT_EQ(count(MainEvent::RECONNECT_SHOW), 0);
    const auto first = store()->getAccountFromUsername(QStringLiteral("1001"));
    // This mark is what sets a bad password apart from a plain failure: the account is passed over
    // on the restart, whereas a first FAIL gets one more try in the next test.
    EXPECT_TRUE(first->hasBadPW());
    EXPECT_FALSE(first->loggedIn());
    EXPECT_EQ(controller()->primaryAccount()->username(), "1002");
}

TEST_F(MainControllerLoginTest, FirstFailOfTheProcessTriesTheFirstAccountOnceMore)
{
    startServer(scenario({{"1001", "FAIL"}, {"1002", "PASS"}}));
    seedSettings({{"1001", "First", true}, {"1002", "Second"}});
    startApp();
    ASSERT_TRUE(waitLoginsComplete());
    settle();
    // Three connections: 1001 fails on the first, gets its one repeat on the second and fails
    // again, and 1002 passes on the third. The repeat is granted once, or the chain would never
    // reach 1002.
    EXPECT_EQ(received("^LOGI1\\|1001\\|"), 2);
    EXPECT_EQ(received("^LOGI1\\|1002\\|"), 1);
    EXPECT_EQ(server().acceptedCount(), 3);
    EXPECT_TRUE(store()->getAccountFromUsername(QStringLiteral("1002"))->loggedIn());
}

TEST_F(MainControllerLoginTest, NoEligibleAccountCompletesWithNobodyLoggedIn)
{
    startServer(scenario({{"1001", "BADPW"}}));
    seedSettings({{"1001", "First", true}});
    startApp();
    // The second connection is the restart after the bad password. No account is left to try on
    // it, so the chain completes there without a login and the link stays open.
    ASSERT_TRUE(waitUntil([&] { return server().acceptedCount() == 2; }));
    ASSERT_TRUE(waitLoginsComplete());
    settle();
    EXPECT_EQ(received("^LOGI1"), 1);
    EXPECT_TRUE(server().isConnected());
}

TEST_F(MainControllerLoginTest, ReconnectAfterAServerClose)
{
    startServer(scenario({{"1001", "PASS"}, {"1002", "PASS"}}));
    seedSettings({{"1001", "First", true}, {"1002", "Second"}});
    startApp();
    ASSERT_TRUE(waitLoginsComplete());

    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    for (const auto &account : store()->classAccounts())
        EXPECT_FALSE(account->loggedIn());
    EXPECT_TRUE(controller()->isReconnecting());

    // Nothing happens before the 3 seconds are up.
    advance(2999);
    settle();
    EXPECT_EQ(server().acceptedCount(), 1);
    advance(1);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    EXPECT_EQ(server().acceptedCount(), 2);
    // The server counts over both connections, so 2 means one login before the loss and one after
    // it. The accounts keep their order and their commands.
    EXPECT_EQ(received("^LOGI1\\|1001\\|"), 2);
    EXPECT_EQ(received("^LOGI2\\|1002\\|"), 2);
    EXPECT_EQ(count(MainEvent::ACCOUNT_LOGINS_COMPLETE), 2);
    EXPECT_FALSE(controller()->isReconnecting());

    // One attempt per loss: no further connection comes later.
    advance(10'000);
    settle();
    EXPECT_EQ(server().acceptedCount(), 2);
}

TEST_F(MainControllerLoginTest, AResetLinkIsOneLossWithOneAttemptAndResetAccounts)
{
    startServer(scenario({{"1001", "PASS"}}));
    seedSettings({{"1001", "First", true}});
    startApp();
    ASSERT_TRUE(waitLoginsComplete());
    const auto account = store()->getAccountFromUsername(QStringLiteral("1001"));
    ASSERT_TRUE(account->loggedIn());

    server().dropConnection();
    // At least one announcement is enough here. What has to be single is the attempt, which the
    // count of accepted connections checks at the end.
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) >= 1; }));
    settle();
    EXPECT_FALSE(account->loggedIn());
    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    // Gives a second timer, had the reset started one, the time to fire. The count must still be
    // 2: the start and one reconnect.
    advance(3000);
    settle();
    EXPECT_EQ(server().acceptedCount(), 2);
    EXPECT_EQ(received("^LOGI1\\|1001\\|"), 2);
}

TEST_F(MainControllerLoginTest, RefusedAttemptsRetryWithoutLimitAndSayErrorReconnecting)
{
    startServer(scenario({{"1001", "PASS"}}));
    seedSettings({{"1001", "First", true}});
    startApp();
    ASSERT_TRUE(waitLoginsComplete());

    // Set before the close, so that the attempts meet a server that refuses. They fall at 3, 6 and
    // 9 seconds: the first two lie within the 8 seconds, the third lies after them.
    server().refuseFor(8000);
    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) >= 1; }));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        advance(3000);
        ASSERT_TRUE(waitUntil([&] { return updates().count("Error Reconnecting") == attempt; }))
            << "attempt " << attempt;
    }
    const QVariantMap update = lastDetails(MainEvent::RECONNECT_UPDATE);
    EXPECT_TRUE(update.value("loader").toBool());
    EXPECT_FALSE(update.value("notify").toBool());
    EXPECT_EQ(count(MainEvent::RECONNECT_HIDE), 0);

    // The server listens again after 8 s; the third attempt (at 9 s) gets through.
    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    // Refused attempts do not count as accepted, so the three tries add just one connection to the
    // first.
    EXPECT_EQ(server().acceptedCount(), 2);
    EXPECT_TRUE(store()->getAccountFromUsername(QStringLiteral("1001"))->loggedIn());
}

TEST_F(MainControllerLoginTest, WithTheInternetDownItWaitsForTheMonitor)
{
    startServer(scenario({{"1001", "PASS"}}));
    seedSettings({{"1001", "First", true}});
    startApp();
    ASSERT_TRUE(waitLoginsComplete());

    // The monitor notices the loss at its next probe (with the heartbeat at the latest).
    internetUp = false;
    // The change is seen at the next probe and not at once. A full interval plus its tolerance
    // makes sure that a probe has taken place before the flag is read.
    advance(ReachabilityMonitor::INTERVAL_UP_MS + ReachabilityMonitor::UP_TOLERANCE_MS);
    ASSERT_FALSE(MainData::INTERNET_ACCESS);

    // The server refuses as well, so the attempt after 3 seconds fails, and the missing internet
    // then decides which message is shown.
    server().refuseFor(60'000);
    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) >= 1; }));
    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return updates().contains("No Internet Connection"); }));
    const QVariantMap update = lastDetails(MainEvent::RECONNECT_UPDATE);
    EXPECT_FALSE(update.value("loader").toBool());
    EXPECT_TRUE(update.value("notify").toBool());
    EXPECT_TRUE(controller()->isAwaitingInternet());

    // No attempt is scheduled while the internet stays down.
    advance(20'000);
    settle();
    // Still the one message from before: while waiting for the monitor there are no repeated
    // attempts and no repeated notices.
    EXPECT_EQ(updates().size(), 1);
    EXPECT_FALSE(controller()->isReconnecting());

    // Back: the monitor's next probe (3 s while down) reports it; 1 s later the attempt is announced.
    server().refuseFor(0);
    internetUp = true;
    // Up to 4 seconds, enough for a probe every 3 seconds. The steps are small so that the loop
    // stops close to the moment of detection. A large step would use up part of the 1-second delay
    // measured next.
    for (int step = 0; step < 40 && !MainData::INTERNET_ACCESS; ++step)
        advance(100);
    ASSERT_TRUE(MainData::INTERNET_ACCESS);
    advance(999);
    EXPECT_EQ(updates().size(), 1);
    advance(1);
    ASSERT_EQ(updates().size(), 2);
    EXPECT_EQ(updates().last(), "Connecting to Server...");
    EXPECT_TRUE(lastDetails(MainEvent::RECONNECT_UPDATE).value("loader").toBool());
    EXPECT_TRUE(lastDetails(MainEvent::RECONNECT_UPDATE).value("notify").toBool());
    // The announcement is not the attempt itself: the usual 3 seconds still pass before the
    // connection is made.
    advance(3000);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_HIDE) == 1; }));
    EXPECT_EQ(server().acceptedCount(), 2);
}

TEST_F(MainControllerLoginTest, LogoutOfTheLoggedInPrimaryRestartsAfterTheServerCloses)
{
    startServer(scenario({{"1001", "PASS"}}));
    seedSettings({{"1001", "First", true}});
    startApp();
    ASSERT_TRUE(waitLoginsComplete());

    MainDispatcher::dispatchEvent(MainEvent(MainEvent::ACCOUNT_LOGINS_UPDATE));
    // A logged-in primary is logged out with LOGO1 first, and the restart waits for the server to
    // close the link. That close was asked for, so it must not show the reconnect display.
    ASSERT_TRUE(waitReceived("^LOGO1\\|1001\\|"));
    ASSERT_TRUE(waitLoginsComplete(2));
    EXPECT_EQ(server().acceptedCount(), 2);
    EXPECT_EQ(received("^LOGI1\\|1001\\|"), 2);
    EXPECT_EQ(count(MainEvent::RECONNECT_SHOW), 0);
}

TEST_F(MainControllerLoginTest, LogoutWhileThePrimaryIsNotLoggedInRestartsAtOnce)
{
    // This account never gets an answer, which holds the chain in the state the test needs: a
    // primary account is set but not logged in.
    startServer(scenario({{"1001", CtiAccountScript::SILENT}}));
    seedSettings({{"1001", "First", true}});
    startApp();
    ASSERT_TRUE(waitReceived("^LOGI1\\|1001\\|"));
    ASSERT_TRUE(controller()->primaryAccount());

    MainDispatcher::dispatchEvent(MainEvent(MainEvent::ACCOUNT_LOGINS_UPDATE));
    // With nobody logged in there is no logout to send and no close to wait for. The second LOGI1
    // on a second connection shows that the restart came directly.
    ASSERT_TRUE(waitReceived("^LOGI1\\|1001\\|", 2));
    EXPECT_EQ(server().acceptedCount(), 2);
    EXPECT_EQ(received("^LOGO1"), 0);
    EXPECT_EQ(count(MainEvent::RECONNECT_SHOW), 0);
}

TEST_F(MainControllerLoginTest, ExitSavesAndEnds)
{
    startServer(scenario({{"1001", "PASS"}}));
    seedSettings({{"1001", "First", true}});
    startApp();
    ASSERT_TRUE(waitLoginsComplete());
    MainData::CALL_POS_X = 321;
    MainData::CALL_POS_Y = 123;
    // Start-up and login have written this file already. Removing it makes sure that what is read
    // back comes from the exit, including the two positions that were changed in memory alone.
    QFile::remove(settingsPath());

    server().sendExit();
    ASSERT_TRUE(waitUntil([&] { return shell.exits == 1; }));
    const auto data = readBack();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->settings.value("numCallPosX").toInt(), 321);
    EXPECT_EQ(data->settings.value("numCallPosY").toInt(), 123);
    ASSERT_EQ(data->accounts.size(), 1);
}

TEST_F(MainControllerLoginTest, AnAccountAddedWhileOthersAreLoggedInIsLoggedIn)
{
    // Stored accounts, none selected: the first-run setup shows while the stored ones log in.
    CtiScenario s;
    // The fallback answers for accounts without a script of their own, so 1003 can log in later
    // without being listed here.
    s.fallback.login = QStringLiteral("PASS");
    startServer(s);
    seedSettings({{"1001", "Office"}, {"1002", "Home"}});
    startApp();
    ASSERT_TRUE(surface()->activation().value("isNew").toBool());
    ASSERT_TRUE(waitLoginsComplete());

    MainDispatcher::dispatchEvent(
        MainEvent(MainEvent::ACCOUNT_ADD, nullptr, {{"username", "1003"}, {"password", "pw3"}}));
    ASSERT_TRUE(waitLoginsComplete(2));
    const auto added = store()->getAccountFromUsername(QStringLiteral("1003"));
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->loggedIn());
    // Either command is accepted, since the point is that 1003 is logged in once.
    EXPECT_EQ(received("^LOGI[12]\\|1003\\|"), 1);
    // The ones already in are not logged in twice.
    EXPECT_EQ(received("^LOGI[12]\\|1001\\|"), 1);
    EXPECT_EQ(received("^LOGI[12]\\|1002\\|"), 1);
    // The new account joins over the running connection. A restart would also have logged it in,
    // but at the cost of the two that were already in.
    EXPECT_EQ(server().acceptedCount(), 1);
}

} // namespace
