/*
 * Runs a BlendSocket against a loopback peer and checks how a stream of bytes turns back into
 * texts. The fixture makes one configuration current, reloads Blender and connects before each
 * test. Hand-built packets go in through deliver() and come out of recv(), which gives a text, or
 * no value while a packet is still incomplete; packets that cannot be used are counted in
 * droppedPackets(). The last test goes the other way and decodes by hand what send() put on the
 * wire.
 */
#include "util/BlendSocket.h"

#include "util/AppConfig.h"
#include "util/Blender.h"
#include "util/HandPacket.h"
#include "util/Loopback.h"
#include "util/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using loopback::waitFor;

class BlendSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config = hand::fixedConfig();
        AppConfig::setCurrent(config);
        // Blender is handed no configuration here, so the reload has to follow setCurrent().
        Blender::reloadConfig();
        socket.connectToHost(QHostAddress::LocalHost, peer.port());
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    }
    void TearDown() override { Blender::reloadConfig(); }

    // Writes BYTES from the peer and waits until the socket has all of them buffered.
    void deliver(const QByteArray &bytes)
    {
        // Read afresh on each call, so the wait counts only the new bytes on top of whatever an
        // earlier piece left behind.
        const qint64 before = socket.bytesAvailable();
        peer.write(bytes);
        ASSERT_TRUE(waitFor([&] { return socket.bytesAvailable() >= before + bytes.size(); }));
    }

    // The seed fixes the draws, so a failure repeats: seed 5 gives a = 1, b = 1 and keyStart = 35.
    // The modulo keeps keyStart within 0..72.
    QByteArray packet(const QByteArray &plain, int seed = 0)
    {
        hand::Draws d;
        d.a = seed % 4;
        d.b = (seed / 4) % 4;
        d.keyStart = (seed * 7) % 73;
        return hand::blend(config, plain, d);
    }

    // A 13-byte prefix whose size field holds SIZE.
    QByteArray prefixWithSize(int size)
    {
        QByteArray p(13, '\x33');
        hand::writeField(config, p, 1, 0, 0xDD02, 0x10, 0x20);
        // Only the size varies. The version and the header position 13 match those of good
        // packets, so a drop can only come from the size.
        hand::writeField(config, p, 5, 1, size, 0x30, 0x40);
        hand::writeField(config, p, 9, 2, 13, 0x50, 0x60);
        return p;
    }

    // Members are destroyed in reverse order, so the socket goes before the peer it is connected
    // to.
    AppConfig config;
    loopback::Peer peer;
    BlendSocket socket;
};

TEST_F(BlendSocketTest, PacketSplitAtEveryByteIsReassembledOnce)
{
    const QByteArray text = "STATUS|5551234567|88812|sys7|p42|8005550100|CONNECT|5559876543||";
    const QByteArray p = packet(text, 5);
    for (int cut = 1; cut < p.size(); ++cut) {
        deliver(p.left(cut));
        EXPECT_FALSE(socket.recv().has_value()) << "cut " << cut;
        deliver(p.mid(cut));
        EXPECT_EQ(socket.recv(), QString::fromLatin1(text)) << "cut " << cut;
        EXPECT_FALSE(socket.recv().has_value());
    }
    // Three pieces: inside the prefix and again inside the body.
    for (int first = 1; first < 13; ++first) {
        // 14 is one byte past the prefix, the first length at which the size can be read; the last
        // value holds back a single byte.
        for (int second : {14, 20, int(p.size()) - 1}) {
            deliver(p.left(first));
            EXPECT_FALSE(socket.recv().has_value());
            deliver(p.mid(first, second - first));
            EXPECT_FALSE(socket.recv().has_value());
            deliver(p.mid(second));
            EXPECT_EQ(socket.recv(), QString::fromLatin1(text)) << first << " " << second;
        }
    }
    EXPECT_EQ(socket.droppedPackets(), 0);
}

TEST_F(BlendSocketTest, SeveralPacketsInOneReadComeOutInOrder)
{
    QByteArray all;
    QStringList texts;
    for (int i = 0; i < 6; ++i) {
        texts << QStringLiteral("MESSAGE|number %1 \xe9|").arg(i);
        all += packet(texts.last().toLatin1(), i * 3);
    }
    deliver(all);
    for (const QString &t : texts)
        EXPECT_EQ(socket.recv(), t);
    EXPECT_FALSE(socket.recv().has_value());
}

TEST_F(BlendSocketTest, SizeLimitsOfTheReceiveBuffer)
{
    // T = L + 32: 16,344 characters give L = 16,352 and exactly 16,384 bytes.
    const QByteArray biggest(16344, 'b');
    const QByteArray p = packet(biggest, 2);
    ASSERT_EQ(p.size(), BlendSocket::DATA_MAX);
    deliver(p);
    EXPECT_EQ(socket.recv(), QString::fromLatin1(biggest));

    // Prefixes with sizes out of range drop just their 13 bytes; the packet behind them is read.
    for (int size : {16385, 0xFFFF, 13, 0}) {
        deliver(prefixWithSize(size) + packet("after", size % 16));
        EXPECT_EQ(socket.recv(), QStringLiteral("after")) << size;
    }
    // One drop for each bad prefix and none for the full-size packet.
    EXPECT_EQ(socket.droppedPackets(), 4);
}

TEST_F(BlendSocketTest, BrokenPacketDoesNotHideTheNextOne)
{
    // Encrypted without added padding, so the block decrypts to a text ending in 0x00 and fails
    // only at the padding check.
    const QByteArray badCipher = hand::blowfishEncrypt(config, QByteArray("ABCDEFG\0", 8), false);
    const QByteArray broken = hand::buildRaw(config, {0xDD02, 40, 13, 8, 25, 9}, badCipher, 40);
    // A header pointing outside the packet is rejected, not read past.
    const QByteArray outside = hand::buildRaw(config, {0xDD02, 40, 13, 64, 25, 9}, badCipher, 40);
    // Both bad kinds still declare their true size of 40, which lets the reader step over them to
    // the next packet. In the second, the payload would end at 25 + 64 = 89.
    deliver(broken + outside + packet("CALLEND|1|2|3|4|5|") + broken);
    EXPECT_EQ(socket.recv(), QStringLiteral("CALLEND|1|2|3|4|5|"));
    EXPECT_FALSE(socket.recv().has_value());
    EXPECT_EQ(socket.droppedPackets(), 3);
    deliver(packet("next"));
    EXPECT_EQ(socket.recv(), QStringLiteral("next"));
}

TEST_F(BlendSocketTest, SendWritesOnePacketPerTextAndNoneForEmpty)
{
    EXPECT_FALSE(socket.send(QString()));
    EXPECT_TRUE(socket.send(QStringLiteral("|BEAT|0|Sat Dec 26 00:15:48 GMT+0000 2026|")));
    EXPECT_TRUE(socket.send(QStringLiteral("LOGO1|5551234567|x|")));
    ASSERT_TRUE(
        waitFor([&] { return peer.received.size() >= 8 && Blender::extractSize(peer.received) > 0; }));
    const int first = Blender::extractSize(peer.received);
    // extractSize() gives -1 until it has more than 13 bytes, and -1 would satisfy the second
    // comparison too early. Here the texts of 42 and 19 characters make packets of 80 and 56
    // bytes, so the wait ends at 136.
    ASSERT_TRUE(waitFor([&] {
        return peer.received.size() > first + 13 &&
               peer.received.size() >= first + Blender::extractSize(peer.received.mid(first));
    }));
    const QByteArray one = peer.received.left(first);
    const QByteArray two = peer.received.mid(first);
    EXPECT_EQ(hand::unblend(config, one), QByteArray("|BEAT|0|Sat Dec 26 00:15:48 GMT+0000 2026|"));
    EXPECT_EQ(hand::unblend(config, two), QByteArray("LOGO1|5551234567|x|"));
    EXPECT_EQ(two.size(), hand::readHeader(config, two).total);
}

} // namespace
