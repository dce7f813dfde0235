/*
 * Checks Blender's packet format against a second implementation in the hand helpers, so that a
 * mistake made alike in blending and unblending still shows. Texts go through Blender::blend() and
 * are decoded both ways, while packets built field by field go through Blender::unblend() to reach
 * draws and damage that blending would not produce on demand. Blender's keys are state shared by
 * the whole process, so a test that changes them goes through use(), which keeps the fixture's
 * config, the current AppConfig and Blender in step.
 */
#include "util/Blender.h"

#include "util/AppConfig.h"
#include "util/HandPacket.h"
#include "util/QtPrint.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <set>

namespace {

QByteArray fromHex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

class BlenderTest : public ::testing::Test {
protected:
    void SetUp() override { use(hand::fixedConfig()); }
    void TearDown() override { Blender::reloadConfig(); }

    // The hand helpers read the fixture's config while Blender works from the current one, so both
    // are set together, and the reload comes last to pick up the new keys.
    void use(const AppConfig &c)
    {
        config = c;
        AppConfig::setCurrent(c);
        Blender::reloadConfig();
    }

    QByteArray packetOf(const QString &text)
    {
        auto p = Blender::blend(text);
        // ASSERT_TRUE cannot be used in a function that returns a value. A failed blend is
        // recorded here and the caller goes on with an empty array.
        EXPECT_TRUE(p.has_value());
        return p.value_or(QByteArray());
    }

    AppConfig config;
    // A fixed seed gives the same texts on every run, so a failing length can be reproduced.
    QRandomGenerator rng{20261226};
};

QString randomLatin1(QRandomGenerator &rng, int length)
{
    QString s;
    // Values 0 to 255 include NUL and the upper half, and each one maps to a single Latin-1 byte,
    // so toLatin1() loses nothing.
    for (int i = 0; i < length; ++i)
        s += QChar(char16_t(rng.bounded(256)));
    return s;
}

TEST_F(BlenderTest, RandomLatin1TextsSurviveBothDecoders)
{
    for (int len = 0; len < 300; ++len) {
        const QString text = randomLatin1(rng, len);
        const QByteArray packet = packetOf(text);
        EXPECT_EQ(Blender::unblend(packet), text) << "length " << len;
        EXPECT_EQ(hand::unblend(config, packet), text.toLatin1()) << "length " << len;
    }
}

TEST_F(BlenderTest, LayoutOfEverySizeAndDraw)
{
    // Sizes around block edges; many packets each so that every H and D is drawn.
    for (int len : {0, 1, 7, 8, 9, 15, 16, 17, 100, 1000}) {
        // Padding adds 1 to 8 bytes, so a text that already fills its blocks gets a whole extra
        // one: 7 characters give 8, 8 give 16 and 1000 give 1008.
        const int expectedL = (len / 8 + 1) * 8;
        std::set<int> hdrLocs, dataLocs;
        for (int i = 0; i < 200; ++i) {
            const QByteArray packet = packetOf(QString(len, QChar('x')));
            const hand::Header h = hand::readHeader(config, packet);
            EXPECT_EQ(h.version, Blender::VERSION);
            EXPECT_EQ(h.dataSize, expectedL);
            EXPECT_GE(h.hdrLoc, 13);
            EXPECT_LE(h.hdrLoc, 16);
            EXPECT_GE(h.dataLoc - h.hdrLoc, 12);
            EXPECT_LE(h.dataLoc - h.hdrLoc, 15);
            EXPECT_LE(h.keyStart, 72);
            // D is 25..31 and L a multiple of 8, so T is always L + 32 with 1..7 filler bytes at the end.
            EXPECT_EQ(h.total, expectedL + 32);
            EXPECT_EQ(packet.size(), h.total);
            EXPECT_GE(h.total - h.dataLoc - h.dataSize, 1);
            EXPECT_LE(h.total - h.dataLoc - h.dataSize, 7);
            EXPECT_EQ(Blender::extractSize(packet), h.total);
            hdrLocs.insert(h.hdrLoc);
            dataLocs.insert(h.dataLoc);
        }
        // Four header positions and four gaps give data positions from 13 + 12 = 25 to 16 + 15 =
        // 31. Each of those two extremes comes from just one pair of draws, which is why so many
        // packets are made per size.
        EXPECT_EQ(hdrLocs.size(), 4u);
        EXPECT_EQ(dataLocs.size(), 7u);
    }
    // The two named cases: empty text and 8 characters.
    EXPECT_EQ(packetOf(QString()).size(), 40);
    EXPECT_EQ(hand::readHeader(config, packetOf(QStringLiteral("12345678"))).dataSize, 16);
}

TEST_F(BlenderTest, SamePlainTextGivesDifferentPackets)
{
    const QByteArray a = packetOf(QStringLiteral("|BEAT|0|date|"));
    const QByteArray b = packetOf(QStringLiteral("|BEAT|0|date|"));
    EXPECT_NE(a, b);
}

// The well-known Blowfish vectors (8-byte keys). Blowfish cycles its key over the 72 bytes of the
// P-array, so an 8-byte key repeated seven times is the same cipher as the 8-byte key itself.
struct Vector {
    // Each string is 16 hex digits, one block of 8 bytes.
    const char *key, *plain, *cipher;
};
const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
};

TEST_F(BlenderTest, StandardBlowfishVectorsThroughTheScrambler)
{
    for (const Vector &v : kVectors) {
        AppConfig c = hand::fixedConfig();
        // 8 bytes seven times make the 56 the cipher key needs; a key one character short leaves
        // Blender not ready. Each key byte travels as one Latin-1 character.
        c.cipherKey = QString::fromLatin1(fromHex(v.key).repeated(7));
        use(c);
        const auto packet = Blender::blendBytes(fromHex(v.plain));
        ASSERT_TRUE(packet);
        const QByteArray cipherText = hand::cipherTextOf(config, *packet);
        ASSERT_EQ(cipherText.size(), 16); // the block and a whole block of padding
        EXPECT_EQ(cipherText.left(8).toHex().toUpper(), QByteArray(v.cipher)) << v.key;

        // And the other way: the vector's cipher block followed by the padding block, framed by hand.
        const QByteArray padBlock = hand::blowfishEncrypt(config, QByteArray(8, '\x08'), false);
        // The 16 payload bytes start at 28 and end at 44, inside the 48 of the packet.
        hand::Header h{0xDD02, 48, 14, 16, 28, 5};
        const QByteArray handPacket = hand::buildRaw(config, h, fromHex(v.cipher) + padBlock, 48);
        EXPECT_EQ(Blender::unblendBytes(handPacket), fromHex(v.plain)) << v.key;
    }
}

TEST_F(BlenderTest, HandBuiltPacketsOfEveryDrawUnscramble)
{
    const QByteArray plain = QByteArrayLiteral("CALLSTART|5551234567|88812|sys7|p42|8005550100|Jane Q|D991|");
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            // 0 and 72 are the ends of the 73-byte XOR key, where the walk wraps soonest and
            // latest.
            for (int k : {0, 1, 36, 71, 72}) {
                hand::Draws d;
                d.a = a;
                d.b = b;
                d.keyStart = k;
                d.junk = quint8(a * 16 + b);
                d.masks = {quint8(k), 0xFF, 0x00, quint8(a), quint8(b), 0x80};
                const QByteArray packet = hand::blend(config, plain, d);
                EXPECT_EQ(Blender::unblendBytes(packet), plain) << a << " " << b << " " << k;
                EXPECT_EQ(Blender::extractSize(packet), packet.size());
            }
        }
    }
}

TEST_F(BlenderTest, KeyWalkWrapsFromFirstToLastByte)
{
    // With K = 0 the second payload byte must use key byte 72: build the XOR by hand from the bytes.
    const QByteArray cipherText = hand::blowfishEncrypt(config, QByteArrayLiteral("wrap"));
    hand::Header h{0xDD02, 40, 13, 8, 25, 0};
    QByteArray packet = hand::buildRaw(config, h, QByteArray(8, '\0'), 40);
    const QByteArray key = config.xorKey.toLatin1();
    // The walk goes backwards: payload bytes 0, 1, 2 and 7 use key bytes 0, 72, 71 and 66. Writing
    // over all eight payload bytes keeps buildRaw()'s own key walk out of the result.
    for (int i = 0; i < 8; ++i)
        packet[25 + i] = char(cipherText[i] ^ key[i == 0 ? 0 : 73 - i]);
    EXPECT_EQ(Blender::unblendBytes(packet), QByteArrayLiteral("wrap"));
}

TEST_F(BlenderTest, OtherVersionFieldStillUnscrambles)
{
    hand::Draws d;
    QByteArray packet = hand::blend(config, "hello", d);
    // Changed after blending, so only the version field differs; unblending does not depend on it.
    hand::writeField(config, packet, 1, 0, 0x1234, 0x77, 0x00);
    EXPECT_EQ(Blender::unblend(packet), QStringLiteral("hello"));
}

TEST_F(BlenderTest, ExtractSizeNeedsMoreThanThePrefix)
{
    const QByteArray packet = packetOf(QStringLiteral("size"));
    EXPECT_EQ(Blender::extractSize(packet.left(13)), -1);
    EXPECT_EQ(Blender::extractSize(QByteArray()), -1);
    EXPECT_EQ(Blender::extractSize(packet.left(14)), packet.size());
    // The size must come from the packet's own field, not from the length of the buffer, which
    // here holds 16,384 bytes around a 40-byte packet.
    QByteArray big(16384, '\0');
    big.replace(0, packet.size(), packet);
    EXPECT_EQ(Blender::extractSize(big), packet.size());
}

TEST_F(BlenderTest, HeadersPointingOutsideThePacketAreRejected)
{
    const QByteArray good = hand::blowfishEncrypt(config, "inside");
    struct Case {
        const char *name;
        hand::Header h;
        int size;
    };
    // Each bad row changes one field of the sane row, so the rejection can be pinned on that
    // field. The header takes 12 bytes, so starting at 30 it would end at 42; a payload of 16 from
    // 25 ends at 41, one past the packet. A payload of 12 fits but is not a multiple of 8.
    const Case cases[] = {
        {"sane", {0xDD02, 40, 13, 8, 25, 10}, 40},
        {"header beyond the end", {0xDD02, 40, 30, 8, 25, 10}, 40},
        {"header far beyond", {0xDD02, 40, 0xFFFF, 8, 25, 10}, 40},
        {"payload runs past the end", {0xDD02, 40, 13, 16, 25, 10}, 40},
        {"payload starts past the end", {0xDD02, 40, 13, 8, 60000, 10}, 40},
        {"empty payload", {0xDD02, 40, 13, 0, 25, 10}, 40},
        {"payload not whole blocks", {0xDD02, 40, 13, 12, 25, 10}, 40},
        {"key start past the XOR key", {0xDD02, 40, 13, 8, 25, 73}, 40},
        {"key start far past", {0xDD02, 40, 13, 8, 25, 0xFFFF}, 40},
    };
    for (const Case &c : cases) {
        const QByteArray packet = hand::buildRaw(config, c.h, good, c.size);
        const auto out = Blender::unblendBytes(packet);
        if (QByteArray(c.name) == "sane")
            EXPECT_EQ(out, QByteArrayLiteral("inside"));
        else
            EXPECT_FALSE(out.has_value()) << c.name;
    }
    // Truncated packets and buffers shorter than the prefix.
    const QByteArray packet = packetOf(QStringLiteral("truncate me"));
    const hand::Header h = hand::readHeader(config, packet);
    // What counts is that the payload is complete. The filler after it may be missing, even though
    // the buffer is then shorter than the declared size.
    EXPECT_FALSE(Blender::unblendBytes(packet.left(h.dataLoc + h.dataSize - 1)));
    EXPECT_TRUE(Blender::unblendBytes(packet.left(h.dataLoc + h.dataSize)));
    EXPECT_FALSE(Blender::unblendBytes(packet.left(12)));
    EXPECT_FALSE(Blender::unblendBytes(QByteArray()));
    EXPECT_FALSE(Blender::unblendBytes(nullptr, 40));
}

TEST_F(BlenderTest, BadPaddingIsRejected)
{
    // One block whose plain text ends in 0x00 and one ending in 9: neither is PKCS#5 padding.
    for (const QByteArray &block : {QByteArray("ABCDEFG\0", 8), QByteArray("ABCDEFG\x09", 8)}) {
        const QByteArray cipherText = hand::blowfishEncrypt(config, block, false);
        const QByteArray packet = hand::buildRaw(config, {0xDD02, 40, 13, 8, 25, 3}, cipherText, 40);
        EXPECT_FALSE(Blender::unblendBytes(packet).has_value());
    }
    // A well-formed packet under another cipher key.
    AppConfig other = hand::fixedConfig();
    // The header does not depend on the cipher key, so the wrong key shows only as bad padding.
    // Another key or text here could by chance decrypt to valid padding, roughly once in 256, and
    // fail this test.
    other.cipherKey[0] = QChar('!');
    const QByteArray packet = hand::blend(other, "x", {});
    EXPECT_FALSE(Blender::unblendBytes(packet).has_value());
}

TEST_F(BlenderTest, CharactersOutsideLatin1BecomeQuestionMarks)
{
    const QString text = QStringLiteral("caf\u00e9 \u20ac5 \U0001F600|");
    const QByteArray packet = packetOf(text);
    // The emoji is two UTF-16 units; toLatin1 writes one "?" for each.
    EXPECT_EQ(hand::unblend(config, packet), QByteArray("caf\xe9 ?5 ??|"));
    EXPECT_EQ(Blender::unblend(packet), QStringLiteral("caf\u00e9 ?5 ??|"));
}

TEST_F(BlenderTest, UnusableKeysGiveNothingAndSwitchingKeysWorks)
{
    AppConfig broken = hand::fixedConfig();
    broken.cipherKey.chop(1);
    use(broken);
    EXPECT_FALSE(Blender::isReady());
    EXPECT_FALSE(Blender::blend(QStringLiteral("x")));
    // This packet is good under the fixed keys, so getting nothing back comes from the unusable
    // configuration.
    EXPECT_FALSE(Blender::unblend(hand::blend(hand::fixedConfig(), "x", {})));
    EXPECT_EQ(Blender::extractSize(QByteArray(40, '\0')), -1);

    AppConfig sameTables = hand::fixedConfig();
    // A filler offset equal to a key offset is enough to make the whole configuration unusable.
    sameTables.fillerOffsets[2] = sameTables.keyOffsets[2];
    use(sameTables);
    EXPECT_FALSE(Blender::isReady());

    const AppConfig fresh = AppConfig::generate(QStringLiteral("h"), 1, QStringLiteral("http://h"));
    use(fresh);
    EXPECT_TRUE(Blender::isReady());
    EXPECT_EQ(hand::unblend(fresh, packetOf(QStringLiteral("fresh"))), QByteArrayLiteral("fresh"));
    // configure() hands the keys to Blender directly and leaves the fixture's config as it was, so
    // the fixed configuration is passed to the hand decoder explicitly.
    Blender::configure(hand::fixedConfig());
    EXPECT_EQ(hand::unblend(hand::fixedConfig(), packetOf(QStringLiteral("fixed"))),
              QByteArrayLiteral("fixed"));
}

} // namespace
