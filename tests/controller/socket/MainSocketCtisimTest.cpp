// MainSocket against the simulated server over loopback: logins, split, bundled and broken packets,
// commands, the heartbeat and a close by the server.

#include "controller/socket/MainSocket.h"

#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "support/CtisimHarness.h"
#include "util/BlendSocket.h"
#include "util/Loopback.h"
#include "util/ParseUtil.h"
#include "util/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using loopback::settle;
using loopback::waitFor;

const QString kAccount = QStringLiteral("5551234567");

// SetUp leaves each test connected, with the login answer as records[0]. Counts of records in the
// tests therefore start at one, not zero.
class MainSocketCtisimTest : public ::testing::Test {
protected:
    // The order matters: the manual clock must be in place before the socket connects and
    // schedules its first beat, and the simulator must be running before its host and port can be
    // passed on.
    void SetUp() override
    {
        MainData::reset();
        MainData::APP_VERSION = QStringLiteral("1.0.0");
        ParseUtil::initialize();
        Clock::useManual();
        CtiScenario scenario;
        scenario.accounts[kAccount].login = QStringLiteral("PASS");
        scenario.accounts[QStringLiteral("5550000000")].login = QStringLiteral("BADPW");
        QString error;
        ASSERT_TRUE(sim.start(scenario, &error)) << error.toStdString();
        // Made before initialize, because the connect callback dereferences it.
        account = std::make_unique<AccountData>(nullptr, 0, [] {});
        account->setUsername(kAccount);
        account->setPassword(QStringLiteral("pw"));
        socket.initialize(
            sim.config().host, sim.config().port,
            [this] {
                // This runs on each connect, so the restart in the last test comes through here
                // too and brings the counter to 2.
                ++connected;
                socket.login(*account);
            },
            [this] { ++closed; }, [this](const QVariantMap &r) { records << r; }, [this] { ++errors; });
        ASSERT_TRUE(sim.waitForConnection());
        ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^LOGI1\\|")));
        // Waiting for the answer as well as for the request keeps a late login record from
        // shifting the indexes the tests use.
        ASSERT_TRUE(waitFor([&] { return records.size() == 1; }));
    }
    // The clock is shared by the whole process, so a manual one left behind would stop time for
    // later tests.
    void TearDown() override { Clock::useReal(); }

    // Waits until COUNT records have arrived in all, then a moment more so that extra ones would show.
    void awaitRecords(int count)
    {
        // A timeout is not reported here; the callers compare the size afterwards, which catches
        // too few records as well as too many.
        waitFor([&] { return records.size() >= count; });
        settle(30);
    }

    // Declared before the socket, so it outlives it: members are destroyed in reverse order.
    CtisimHarness sim;
    MainSocket socket;
    std::unique_ptr<AccountData> account;
    QList<QVariantMap> records;
    int connected = 0, closed = 0, errors = 0;
};

TEST_F(MainSocketCtisimTest, LoginIsAnsweredAndParsed)
{
    // value(0) gives an empty string when nothing has arrived, so the checks fail instead of
    // reading out of range.
    const QString login = sim.server().received().value(0);
    EXPECT_TRUE(login.startsWith("LOGI1|5551234567|pw|1.0.0  ")) << login.toStdString();
    EXPECT_TRUE(login.endsWith("|LOGGEDIN|"));
    EXPECT_EQ(records[0].value("type"), "LOGIN");
    EXPECT_EQ(records[0].value("account"), kAccount);
    EXPECT_EQ(records[0].value("result"), "PASS");
    EXPECT_EQ(sim.server().loggedIn(), QStringList{kAccount});
    EXPECT_FALSE(MainData::LOG.join('\n').contains("|pw|"));
}

TEST_F(MainSocketCtisimTest, SplitBundledAndBrokenPacketsFromTheServer)
{
    // However the bytes are cut, one record must come out. With the login that makes two.
    ASSERT_TRUE(sim.server().sendSplit(QStringLiteral("MESSAGE|split into pieces|"), {1, 5, 12, 13, 14, 30}));
    awaitRecords(2);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].value("data"), "split into pieces");

    const CtiCall call = sim.server().newCall(kAccount, QStringLiteral("5559876543"), QStringLiteral("Jane"));
    ASSERT_TRUE(sim.server().callStart(call));
    // Three packets leave in one send and must be taken apart again: login, split message and call
    // start make three records, these bring the total to six.
    ASSERT_TRUE(sim.server().sendMany({"STATUS|5559876543|" + call.messagingRefNum + "|" + call.system + "|" +
                                           call.pID + "|" + kAccount + "|CONNECT|x||",
                                       QStringLiteral("MESSAGE|one|"), QStringLiteral("MESSAGE|two|")}));
    awaitRecords(6);
    ASSERT_EQ(records.size(), 6);
    EXPECT_EQ(records[2].value("type"), "CALLSTART");
    EXPECT_EQ(records[2].value("messagingRefNum"), call.messagingRefNum);
    EXPECT_EQ(records[3].value("status"), "CONNECT");
    EXPECT_EQ(records[4].value("data"), "one");
    EXPECT_EQ(records[5].value("data"), "two");

    // A good packet follows each broken one. Exactly one new record shows that the broken packet
    // yields none and that the reader finds its place again on the same connection.
    for (CtiPacket::Corrupt kind : {CtiPacket::Corrupt::BadLength, CtiPacket::Corrupt::BadPadding,
                                    CtiPacket::Corrupt::Oversize, CtiPacket::Corrupt::Undersize}) {
        const int before = int(records.size());
        ASSERT_TRUE(sim.server().sendCorrupt(kind));
        ASSERT_TRUE(sim.server().sendText(QStringLiteral("MESSAGE|after|")));
        awaitRecords(before + 1);
        ASSERT_EQ(records.size(), before + 1) << int(kind);
        EXPECT_EQ(records.last().value("data"), "after");
    }
    EXPECT_TRUE(socket.isConnected());
    EXPECT_EQ(errors + closed, 0);
}

TEST_F(MainSocketCtisimTest, CommandsReachTheServerAsSent)
{
    const CtiCall c = sim.server().newCall(kAccount, QStringLiteral("5559876543"));
    ASSERT_TRUE(sim.server().callStart(c));
    awaitRecords(2);
    // Built from the parsed record, so the command must carry back the identifiers the server gave
    // out.
    const auto call = std::make_shared<CallData>(records[1]);
    socket.action({{"action", "IMTTS^(late | sorry)"}, {"data", QVariant::fromValue(call)}});
    const auto got = sim.waitForReceived(QStringLiteral("^send1\\|"));
    ASSERT_TRUE(got);
    // The separator inside the text is dropped and the spaces around it stay, hence two spaces
    // between "late" and "sorry".
    EXPECT_EQ(*got,
              "send1|" + c.messagingRefNum + "|" + c.system + "|" + c.pID + "|CTI|0|IMTTS^(late  sorry)|");
}

TEST_F(MainSocketCtisimTest, HeartbeatAndServerCloseAndReconnect)
{
    Clock &clock = Clock::instance();
    clock.advance(45000);
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^\\|BEAT\\|0\\|")));
    clock.advance(45000);
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^\\|BEAT\\|1\\|")));

    sim.server().closeConnection();
    ASSERT_TRUE(waitFor([&] { return closed == 1; }));
    // The extra wait would reveal a second close callback; one loss must be reported once, and not
    // as an error too.
    settle(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(socket.isConnected());
    // Nothing left on the clock means the close has also cancelled the next beat.
    EXPECT_EQ(clock.pendingCount(), 0);

    socket.restart();
    ASSERT_TRUE(waitFor([&] { return connected == 2; }));
    // Marks where the new connection's texts begin, so that the wait below ignores what came
    // earlier. The beat number goes on at 2 after the reconnect instead of starting again.
    const int from = int(sim.server().received().size());
    clock.advance(45000);
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^\\|BEAT\\|2\\|"), 5000, from));
    EXPECT_EQ(MainData::LOG.filter("VVVVVVSOCKET CLOSEDVVVVVV").size(), 1);
    EXPECT_EQ(MainData::LOG.filter("------SOCKET CONNECTED-------").size(), 2);
}

} // namespace
