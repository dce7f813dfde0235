/*
 * Checks the exact texts the socket sends and when it sends them, against a bare loopback peer
 * that never answers. Each test connects, issues commands and compares what the peer got, unpacked
 * by a separate decoder so that an error in the packing code cannot hide itself. The texts can be
 * compared in full because the configuration, platform texts, time zone and clock are all fixed
 * beforehand. Time moves when a test moves it, which makes the 45 second beat testable to the
 * millisecond. Delivery still runs through real sockets, so tests wait for arrivals before they
 * compare.
 */
#include "controller/socket/MainSocket.h"

#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MainData.h"
#include "util/AppConfig.h"
#include "util/BlendSocket.h"
#include "util/Blender.h"
#include "util/HandPacket.h"
#include "util/Loopback.h"
#include "util/ParseUtil.h"
#include "util/QtPrint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Date texts below are written for UTC; set before Qt reads the zone.
const bool kUtc = [] {
    // The 1 overwrites a zone already set in the environment, and tzset makes the C library read
    // it again.
    setenv("TZ", "UTC", 1);
    tzset();
    return true;
}();

using loopback::settle;
using loopback::waitFor;

const QDate kDay(2026, 12, 26);

class MainSocketTest : public ::testing::Test {
protected:
    // The configuration has to be current before Blender reloads it, and both before a packet is
    // packed; otherwise the decoder, which uses the same config member, could not read the
    // packets. The clock is set before the socket exists.
    void SetUp() override
    {
        MainData::reset();
        MainData::APP_VERSION = QStringLiteral("1.0.0");
        ParseUtil::initialize();
        config = hand::fixedConfig();
        AppConfig::setCurrent(config);
        Blender::reloadConfig();
        Clock::useManual(QDateTime(kDay, QTime(0, 15, 48), Qt::UTC));
        socket = std::make_unique<MainSocket>();
        // Fixed texts replace those of the machine, so the login text is the same wherever the
        // test runs.
        socket->setPlatformTexts(QStringLiteral("Linux 6.1"), QStringLiteral("/home/ann"),
                                 QStringLiteral("10.0.0.5"));
        account = makeAccount(QStringLiteral("5551234567"), QStringLiteral("pw"));
    }
    void TearDown() override
    {
        // The socket goes while the manual clock it schedules its beats on is still in place.
        socket.reset();
        Clock::useReal();
        Blender::reloadConfig();
    }

    static std::unique_ptr<AccountData> makeAccount(const QString &number, const QString &password)
    {
        auto a = std::make_unique<AccountData>(nullptr, 0, [] {});
        a->setUsername(number);
        a->setPassword(password);
        return a;
    }

    // The connect callback merely counts and does not log in, so the peer receives nothing beyond
    // what the test itself sends. Both ends must be up before commands go out, as the socket drops
    // them while unconnected.
    void connectSocket()
    {
        socket->initialize(
            QStringLiteral("127.0.0.1"), peer.port(), [this] { ++connected; }, [this] { ++closed; },
            [](const QVariantMap &) {}, [this] { ++errors; });
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(waitFor([&] { return socket->isConnected(); }));
    }

    // Every text the peer has received, decoded by the test's own decoder.
    QStringList received()
    {
        // Works on a copy of the peer's bytes, so each call decodes from the start and can be
        // repeated while waiting. The size in the header says where the next packet begins. An
        // incomplete packet ends the loop and is picked up by a later call.
        QStringList out;
        QByteArray rest = peer.received;
        while (rest.size() > 13) {
            // A size of 13 or less also stops the loop; a zero would remove nothing and loop
            // forever.
            const int size = hand::readField(config, rest, 5, 1);
            if (size <= 13 || size > rest.size())
                break;
            // A packet that cannot be decoded still takes its place in the list, so it fails the
            // comparison instead of vanishing.
            out << QString::fromLatin1(hand::unblend(config, rest.left(size)).value_or("<undecodable>"));
            rest.remove(0, size);
        }
        return out;
    }
    // Waits until COUNT texts have arrived (and a moment more, so that extra ones would show).
    QStringList receivedAfter(int count)
    {
        // On a timeout the texts that did arrive are returned, and the caller's comparison shows
        // what is missing.
        waitFor([&] { return received().size() >= count; });
        settle(20);
        return received();
    }

    AppConfig config;
    loopback::Peer peer;
    std::unique_ptr<MainSocket> socket;
    std::unique_ptr<AccountData> account;
    int connected = 0, closed = 0, errors = 0;
};

// The time SetUp gives the clock. It fits tests that have not advanced the clock before sending.
const QString kDate = QStringLiteral("Sat Dec 26 00:15:48 GMT+0000 2026");
const QString kDesktopInfo = QStringLiteral("1.0.0  Linux 6.1 /home/ann  10.0.0.5");

// The three logins differ in small ways: login sends LOGI1 with a closing LOGGEDIN field, relogin
// sends LOGI1 without it, and login2 sends LOGI2 without it.
TEST_F(MainSocketTest, LoginAndLogoutTextsByteForByte)
{
    connectSocket();
    socket->login(*account);
    socket->login2(*account);
    socket->relogin(*account);
    // A logout is sent just for an account that is logged in, while the three logins above need
    // one that is not, so the flag changes between them.
    account->setLoggedIn(true);
    socket->logout(*account);
    EXPECT_EQ(receivedAfter(4), (QStringList{
                                    "LOGI1|5551234567|pw|" + kDesktopInfo + "|" + kDate + "|LOGGEDIN|",
                                    "LOGI2|5551234567|pw|" + kDesktopInfo + "|" + kDate + "|",
                                    "LOGI1|5551234567|pw|" + kDesktopInfo + "|" + kDate + "|",
                                    "LOGO1|5551234567|" + kDate + "|",
                                }));
    // The log has every message, the passwords masked.
    const QString log = MainData::LOG.join('\n');
    EXPECT_EQ(MainData::LOG.filter(">>>>>>>> SENDING: ").size(), 4);
    EXPECT_FALSE(log.contains("|pw|"));
}

TEST_F(MainSocketTest, LoginStateDecidesWhetherAnythingIsSent)
{
    connectSocket();
    account->setLoggedIn(true);
    socket->login(*account);
    socket->login2(*account);
    socket->relogin(*account);
    account->setLoggedIn(false);
    socket->logout(*account);
    // The four calls before this one must send nothing. This one is sent, which gives the wait
    // something to end on: had an earlier call got through, its text would stand ahead of this
    // one.
    socket->login2(*account);
    EXPECT_EQ(receivedAfter(1), QStringList{"LOGI2|5551234567|pw|" + kDesktopInfo + "|" + kDate + "|"});
}

TEST_F(MainSocketTest, SystemInformationOnTheMobilePath)
{
    EXPECT_EQ(socket->_getSystemInfo(), kDesktopInfo);
    // The flag is read at the call, so the same socket now leaves out the home directory and adds
    // the mobile ending.
    MainData::MOBILE = true;
    EXPECT_EQ(socket->_getSystemInfo(), QStringLiteral("1.0.0  Linux 6.1  10.0.0.5 - Mobile"));
    // Made on the mobile path, the address and the system name stay empty.
    MainSocket mobile;
    EXPECT_TRUE(mobile.myIP().isEmpty());
    EXPECT_TRUE(mobile.systemName().isEmpty());
    mobile.setPlatformTexts(QStringLiteral("Android 14"), QString(), QString());
    // The empty address keeps its place, which leaves three spaces before the dash.
    EXPECT_EQ(mobile._getSystemInfo(), QStringLiteral("1.0.0  Android 14   - Mobile"));
}

TEST_F(MainSocketTest, CallAndConferenceCommandsByteForByte)
{
    connectSocket();
    const QVariantMap start{{"type", "CALLSTART"}, {"number", "5559876543"}, {"messagingRefNum", "88812"},
                            {"system", "sys7"},    {"pID", "p42"},           {"jnxNum", "5551234567"}};
    const QVariant call = QVariant::fromValue(std::make_shared<CallData>(start));
    // Two entries contain the field separator. It is removed rather than escaped: "MEETME^4|4"
    // goes out as "MEETME^44".
    const QStringList actions{"REJECT",
                              "HANGUP",
                              "VOICEMAIL",
                              "VIP",
                              "RECON",
                              "RECOFF",
                              "HOLDON",
                              "HOLDOFF",
                              "XFER^5551112222^P",
                              "IMTTS^(On my way | ten minutes)",
                              "MEETME^4|4"};
    QStringList expected;
    for (const QString &a : actions) {
        socket->action({{"action", a}, {"data", call}});
        QString clean = a;
        expected << "send1|88812|sys7|p42|CTI|0|" + clean.remove('|') + "|";
    }
    // A beat carries an extra field with the time. The clock stands at 00:15:48, written 12:15:48
    // on the twelve-hour clock.
    socket->beat({{"action", "CTIBEAT"}, {"data", call}});
    expected << "send1|88812|sys7|p42|CTI|0|CTIBEAT|12:15:48 12-26-2026|";

    const QVariantMap meetMe{
        {"type", "MEETMESTART"}, {"messagingRefNum", "777"}, {"system", "s2"}, {"pID", "p9"}};
    // A conference member stands in for the call: its command takes the three identifiers from the
    // meeting's start record.
    const auto member = std::make_shared<ConferenceGroupItemData>("MOD", "conf1", meetMe);
    socket->confAction({{"action", "RECON"}, {"data", QVariant::fromValue(member)}});
    expected << "send1|777|s2|p9|CTI|0|RECON|";

    socket->makeACall(
        {{"my", "555-ABC-1234"}, {"to", "1800FLOWERS"}, {"account", "5551234567"}, {"connection", "c|42"}});
    // Letters become keypad digits and dashes stay: ABC gives 222, and FLOWERS gives 3569377. The
    // connection "c|42" loses its separator, and the account fills two fields.
    expected
        << "send1|JNXCTIREG1|localhost|00000000|MAKECALL|c42|5551234567|5551234567|555-222-1234|18003569377|";

    // Commands without a call record send nothing.
    socket->action({{"action", "HANGUP"}});
    // Here the data is present but holds a null pointer, unlike the line above where it is
    // missing. Neither may add to the 14 texts expected.
    socket->confAction({{"action", "HANGUP"}, {"data", QVariant::fromValue(ConferenceGroupItemDataPtr())}});
    EXPECT_EQ(receivedAfter(expected.size()), expected);
}

TEST_F(MainSocketTest, SeparatorsInsideValuesNeverAddFields)
{
    connectSocket();
    // Separators in the values would shift each later field by one. Removing them turns the number
    // into 555123 and the password into "pw".
    auto tricky = makeAccount(QStringLiteral("555|123"), QStringLiteral("p|w|"));
    socket->login(*tricky);
    const QVariantMap start{{"messagingRefNum", "1|2"}, {"system", "|s"}, {"pID", "p|"}};
    socket->action({{"action", "HANGUP"}, {"data", QVariant::fromValue(std::make_shared<CallData>(start))}});
    const QStringList got = receivedAfter(2);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], "LOGI1|555123|pw|" + kDesktopInfo + "|" + kDate + "|LOGGEDIN|");
    EXPECT_EQ(got[1], "send1|12|s|p|CTI|0|HANGUP|");
    // Five separators stand between the six fields and one closes the text.
    EXPECT_EQ(got[0].count('|'), 6);
    // Parsing it back confirms the positions: with seven names for seven fields, the command must
    // land on the last.
    EXPECT_EQ(ParseUtil::parseType(got[1], "a|b|c|d|e|f|g").value("g"), "HANGUP");
}

TEST_F(MainSocketTest, CommandsNeedTheLink)
{
    const QVariantMap start{{"messagingRefNum", "1"}, {"system", "s"}, {"pID", "p"}};
    const QVariant call = QVariant::fromValue(std::make_shared<CallData>(start));
    socket->action({{"action", "HANGUP"}, {"data", call}});
    socket->beat({{"action", "CTIBEAT"}, {"data", call}});
    socket->makeACall({{"my", "1"}, {"to", "2"}, {"account", "3"}, {"connection", "4"}});
    socket->login(*account);
    // No connection was made, so the peer could show nothing. The log serves instead, since each
    // message sent leaves a line there.
    EXPECT_TRUE(MainData::LOG.isEmpty());
}

TEST_F(MainSocketTest, CallHeartbeatStampUsesTheTwelveHourClock)
{
    connectSocket();
    const QVariant call = QVariant::fromValue(
        std::make_shared<CallData>(QVariantMap{{"messagingRefNum", "9"}, {"system", "s"}, {"pID", "p"}}));
    // Five past midnight and five past noon give the same stamp, 12:05:09, as it has no AM or PM.
    // A new clock is set for each time, because advancing by hours would let the 45 second beats
    // fall due and mix into the texts.
    for (const QTime t : {QTime(0, 5, 9), QTime(12, 5, 9)}) {
        Clock::useManual(QDateTime(kDay, t, Qt::UTC));
        socket->beat({{"action", "CTIBEAT"}, {"data", call}});
    }
    Clock::useManual(QDateTime(kDay, QTime(23, 59, 59), Qt::UTC));
    socket->beat({{"action", "CTIBEAT"}, {"data", call}});
    EXPECT_EQ(receivedAfter(3), (QStringList{"send1|9|s|p|CTI|0|CTIBEAT|12:05:09 12-26-2026|",
                                             "send1|9|s|p|CTI|0|CTIBEAT|12:05:09 12-26-2026|",
                                             "send1|9|s|p|CTI|0|CTIBEAT|11:59:59 12-26-2026|"}));
}

TEST_F(MainSocketTest, HeartbeatEveryFortyFiveSecondsCountingAcrossReconnects)
{
    Clock &clock = Clock::instance();
    connectSocket();
    // One millisecond short of the interval nothing may be sent; the single step below then
    // releases the first beat.
    clock.advance(44999);
    settle(20);
    EXPECT_TRUE(received().isEmpty());
    clock.advance(1);
    clock.advance(45000);
    // Each beat is stamped with the moment it falls due: 00:15:48 plus 45 s is 00:16:33, and
    // another 45 s gives 00:17:18.
    EXPECT_EQ(receivedAfter(2), (QStringList{"|BEAT|0|Sat Dec 26 00:16:33 GMT+0000 2026|",
                                             "|BEAT|1|Sat Dec 26 00:17:18 GMT+0000 2026|"}));
    EXPECT_EQ(socket->beatCount(), 2);

    // A close stops the chain.
    peer.conn->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return closed == 1; }));
    EXPECT_EQ(clock.pendingCount(), 0);
    // The 200 s without a link send nothing but still move the clock, from 00:17:18 to 00:20:38.
    // With 45 s after the reconnect, the next beat is therefore stamped 00:21:23.
    clock.advance(200000);

    // After the reconnect the first beat is again 45 s after the connect and carries the next number.
    socket->restart();
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitFor([&] { return connected == 2; }));
    clock.advance(44000);
    settle(20);
    EXPECT_TRUE(received().isEmpty());
    clock.advance(1000);
    EXPECT_EQ(receivedAfter(1), QStringList{"|BEAT|2|Sat Dec 26 00:21:23 GMT+0000 2026|"});
}

TEST_F(MainSocketTest, HeartbeatChainEndsWhenTheSocketIsGone)
{
    Clock &clock = Clock::instance();
    connectSocket();
    clock.advance(30000);
    // The new socket cannot connect: the beat that falls due finds it unconnected and ends the chain.
    peer.server.close();
    socket->restart();
    ASSERT_TRUE(waitFor([&] { return errors == 1; }));
    // Completes the 45 s begun before the restart, so the beat scheduled by the first connection
    // falls due now.
    clock.advance(15000);
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(200000);
    settle(20);
    EXPECT_TRUE(received().isEmpty());
    // A beat that finds no link uses up no number. Dropping the old connection in a restart counts
    // as no close either; the failed connect is reported once, as an error.
    EXPECT_EQ(socket->beatCount(), 0);
    EXPECT_EQ(closed, 0);
}

} // namespace
