/*
 * Drives a SocketController against a loopback server and checks what reaches its callbacks, its
 * log and the wire. The fixture counts connects, closes and errors and collects parsed records; a
 * test starts the controller, accepts on the peer's side and then waits for a counter to change,
 * because the event loop decides when a signal arrives. Several tests settle once more after the
 * expected report, so that a second, unwanted one would still show in the counters. MainData::LOG
 * is static state shared between tests, hence the reset before each one.
 */
#include "controller/socket/SocketController.h"

#include "data/MainData.h"
#include "util/AppConfig.h"
#include "util/BlendSocket.h"
#include "util/Blender.h"
#include "util/HandPacket.h"
#include "util/Loopback.h"
#include "util/ParseUtil.h"
#include "util/QtPrint.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <stdexcept>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

using loopback::settle;
using loopback::waitFor;

class SocketControllerTest : public ::testing::Test {
protected:
    // The config is made current before Blender reloads, and the fixture keeps the same object for
    // building and reading packets by hand, so controller and test work from one set of values.
    void SetUp() override
    {
        MainData::reset();
        ParseUtil::initialize();
        config = hand::fixedConfig();
        AppConfig::setCurrent(config);
        Blender::reloadConfig();
    }
    void TearDown() override { Blender::reloadConfig(); }

    void start(quint16 port)
    {
        controller.initialize(
            QStringLiteral("127.0.0.1"), port, [this] { ++connected; }, [this] { ++closed; },
            [this](const QVariantMap &record) {
                // Stored before the hook runs, so a record still counts when the hook throws or
                // restarts the controller.
                records << record;
                if (onData)
                    onData(record);
            },
            [this] { ++errors; });
    }

    // Has to return void because the ASSERT macros leave the function with a plain return.
    // Accepting here also gives the peer its side of the link, which later writes and closes use.
    void startConnected()
    {
        start(peer.port());
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(waitFor([&] { return connected == 1; }));
    }

    QByteArray packet(const QByteArray &text) { return hand::blend(config, text, {}); }

    // The texts the peer has received so far, each decoded on its own.
    QList<QByteArray> receivedTexts()
    {
        QList<QByteArray> out;
        QByteArray rest = peer.received;
        while (rest.size() > 13) {
            // The size covers the whole packet, header included, as it is used both to cut and to
            // remove. A size of 13 or less would hold no text and could stall the loop, and one
            // beyond the buffer means the rest is still on its way: with 40 bytes and sizes of 24,
            // one text comes out, 16 bytes remain and the walk stops until the next poll starts
            // over.
            const int size = hand::readField(config, rest, 5, 1);
            if (size <= 13 || size > rest.size())
                break;
            // A packet that can't be decoded keeps its place in the list, so it fails the
            // comparison instead of vanishing from the count.
            out << hand::unblend(config, rest.left(size)).value_or("<undecodable>");
            rest.remove(0, size);
        }
        return out;
    }

    // Counts whole lines that equal the text; a line that merely contains it does not match.
    int logCount(const QString &line) const { return int(MainData::LOG.count(line)); }

    AppConfig config;
    loopback::Peer peer;
    SocketController controller;
    int connected = 0, closed = 0, errors = 0;
    QList<QVariantMap> records;
    std::function<void(const QVariantMap &)> onData;
};

TEST_F(SocketControllerTest, ConnectsLogsAndReportsTheLink)
{
    EXPECT_FALSE(controller.isConnected());
    startConnected();
    EXPECT_TRUE(controller.isConnected());
    EXPECT_EQ(controller.ip(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(controller.port(), peer.port());
    EXPECT_EQ(MainData::LOG, QStringList{QStringLiteral("------SOCKET CONNECTED-------")});
}

TEST_F(SocketControllerTest, EveryPacketOfOneReadIsParsedInOrderEvenAfterFailures)
{
    startConnected();
    // The explicit length keeps the zero byte at the end, giving 8 bytes, exactly one Blowfish
    // block.
    const QByteArray badCipher = hand::blowfishEncrypt(config, QByteArray("ABCDEFG\0", 8), false);
    const QByteArray broken = hand::buildRaw(config, {0xDD02, 40, 13, 8, 25, 9}, badCipher, 40);
    // The handler fails on the first message; the second, a corrupt packet and the third still follow
    // without any further bytes arriving.
    onData = [](const QVariantMap &r) {
        if (r.value("messagingRefNum") == "1")
            throw std::runtime_error("handler failed");
    };
    // Four packets go out but three records are expected: the corrupt one yields none and must not
    // take the BEAT behind it along.
    peer.write(packet("CALLEND|555|1|s|p|800|") + packet("CALLEND|555|2|s|p|800|") + broken +
               packet("|BEAT|7|now|"));
    ASSERT_TRUE(waitFor([&] { return records.size() == 3; }));
    EXPECT_EQ(records[0].value("messagingRefNum"), "1");
    EXPECT_EQ(records[1].value("messagingRefNum"), "2");
    EXPECT_EQ(records[2].value("type"), "BEAT");
    EXPECT_EQ(records[2].value("number"), "7");
    EXPECT_TRUE(controller.isConnected());
    // The logged text ends at 800, without the closing bar that the packet carried.
    EXPECT_EQ(logCount(QStringLiteral("<<<<<< RECIEVING: CALLEND|555|2|s|p|800")), 1);
}

// QTcpSocket also signals an error when the remote side closes, so the controller has to keep that
// signal away from the error callback for one event to give one report.
TEST_F(SocketControllerTest, ServerCloseIsReportedOnceAsAClose)
{
    startConnected();
    peer.conn->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return closed == 1; }));
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(controller.isConnected());
    EXPECT_EQ(logCount(QStringLiteral("VVVVVVSOCKET CLOSEDVVVVVV")), 1);
    EXPECT_EQ(logCount(QStringLiteral("XXXXX SOCKET ERROR XXXXX")), 0);
}

TEST_F(SocketControllerTest, RefusedConnectionIsReportedOnceAsAnError)
{
    quint16 port;
    {
        // Port 0 lets the system pick a free port. The server is destroyed at the end of the
        // block, so nothing listens there any more and the connection is refused.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        port = s.serverPort();
    }
    start(port);
    ASSERT_TRUE(waitFor([&] { return errors == 1; }));
    settle();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(MainData::LOG, QStringList{QStringLiteral("XXXXX SOCKET ERROR XXXXX")});
}

TEST_F(SocketControllerTest, SendLogsWithThePasswordMaskedAndOnlyWhileConnected)
{
    // Without a link the message is dropped and leaves no log line either.
    controller.send(QStringLiteral("LOGO1|555|date|"));
    EXPECT_TRUE(MainData::LOG.isEmpty());
    startConnected();
    const QString login = QStringLiteral("LOGI1|5551234567|s3cr3t|1.0  Linux|date|LOGGEDIN|");
    controller.send(login);
    controller.send(QString());
    // An empty message is logged as handed over, and no packet goes out for it.
    controller.send(QStringLiteral(""));
    ASSERT_TRUE(waitFor([&] { return receivedTexts().size() == 1; }));
    settle();
    EXPECT_EQ(receivedTexts(), QList<QByteArray>{login.toLatin1()});
    // The connect line, the login and the empty message make three, so the null string sent
    // between them left no line.
    ASSERT_EQ(MainData::LOG.size(), 3);
    // The mask applies to the log alone: the peer received the login with the real password in its
    // third field.
    EXPECT_EQ(MainData::LOG[1], QStringLiteral(">>>>>>>> SENDING: LOGI1|5551234567|") +
                                    MainData::LOG_PASSWORD_MASK +
                                    QStringLiteral("|1.0  Linux|date|LOGGEDIN|"));
    EXPECT_EQ(MainData::LOG[2], QStringLiteral(">>>>>>>> SENDING: "));
    EXPECT_FALSE(MainData::LOG.join('\n').contains(QStringLiteral("s3cr3t")));
}

TEST_F(SocketControllerTest, RestartDropsTheOldSocketSilentlyAndLinkIsDownUntilTheNewOneConnects)
{
    startConnected();
    // Held separately because the next accept gives the peer a new connection. QPointer turns null
    // if the old socket is deleted, which the wait below takes as dropped too.
    QPointer<QTcpSocket> first = peer.conn;
    controller.restart();
    EXPECT_FALSE(controller.isConnected());
    // Nothing can be sent (or logged as sent) before the new socket connects.
    controller.send(QStringLiteral("LOGO1|555|lost|"));
    EXPECT_FALSE(MainData::LOG.join('\n').contains(QStringLiteral("lost")));
    ASSERT_TRUE(waitFor([&] { return !first || first->state() != QAbstractSocket::ConnectedState; }));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitFor([&] { return connected == 2; }));
    settle();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(controller.isConnected());
    EXPECT_EQ(logCount(QStringLiteral("VVVVVVSOCKET CLOSEDVVVVVV")), 0);
    EXPECT_EQ(logCount(QStringLiteral("------SOCKET CONNECTED-------")), 2);
}

TEST_F(SocketControllerTest, RestartFromInsideTheDataCallbackStopsReadingTheOldSocket)
{
    startConnected();
    onData = [this](const QVariantMap &) { controller.restart(); };
    // Both messages arrive in one write, so the second may already be buffered when the first
    // triggers the restart. It belongs to the dropped link and must not be reported: one record,
    // not two.
    peer.write(packet("LOGIN|c1|555|BADPW|0|0|0|0|0|") + packet("LOGIN|c1|555|PASS|0|0|0|0|0|"));
    ASSERT_TRUE(waitFor([&] { return records.size() >= 1; }));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitFor([&] { return connected == 2; }));
    settle();
    EXPECT_EQ(records.size(), 1);
    EXPECT_EQ(closed, 0);
}

#ifdef Q_OS_LINUX
// A server that goes silent or a half-open link must end in an error; the options are read back from the
// connected socket itself.
TEST_F(SocketControllerTest, TheConnectedLinkIsProbedWithTcpKeepalive)
{
    startConnected();
    const int fd = int(controller.socket()->socketDescriptor());
    ASSERT_GE(fd, 0);
    const auto option = [fd](int level, int name) {
        // Starts at -1, which is also the result when getsockopt fails. No expected value equals
        // it, so a failed query can't pass as a set option.
        int value = -1;
        socklen_t size = sizeof value;
        return getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
    };
    EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    // Probing starts after 60 idle seconds, and three probes 10 seconds apart may go unanswered,
    // so a silent peer is noticed after about 60 + 3 × 10 = 90 seconds.
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), 60);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), 10);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), 3);

    // A new socket after a restart is probed as well.
    controller.restart();
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitFor([&] { return connected == 2; }));
    // Socket options belong to one socket, so the descriptor has to be fetched again after the
    // restart.
    const int again = int(controller.socket()->socketDescriptor());
    int value = 0;
    socklen_t size = sizeof value;
    ASSERT_EQ(getsockopt(again, SOL_SOCKET, SO_KEEPALIVE, &value, &size), 0);
    EXPECT_EQ(value, 1);
}
#endif

TEST_F(SocketControllerTest, ForceCloseReportsAClose)
{
    startConnected();
    controller.forceClose();
    // Checked without waiting: the close is reported before forceClose returns. The later settle
    // shows that the socket's own disconnect adds no second report.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(controller.isConnected());
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(errors, 0);
}

} // namespace
