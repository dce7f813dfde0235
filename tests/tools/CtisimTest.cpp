// The test peer itself, checked against a client written here with its own scrambling and framing,
// and its web service through QNetworkAccessManager.
#include "support/CtisimHarness.h"

#include "ctisim/CtiPacket.h"
#include "platform/time/Clock.h"
#include "util/Blender.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <sys/stat.h>

namespace {

// Runs a nested event loop for ms milliseconds of real time, so that sockets and timers of this
// thread are served while the test waits. The timer is Qt's own and fires even when the manual
// Clock stands still; a plain sleep would leave the client's readyRead undelivered.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// --- An independent scrambler: written from the packet description, sharing no code with Blender. ---

int field(const QByteArray &p, int pos, int f, const AppConfig &c)
{
    // A field takes four bytes: a mask, a filler and the two value bytes, each XORed with the
    // mask. The configuration gives every field number f its own places for mask and filler. The
    // caller has to make sure that pos + 3 is inside p.
    const int key = c.keyOffsets[f], filler = c.fillerOffsets[f];
    const quint8 mask = quint8(p[pos + key]);
    QList<int> value;
    // The two places left over are read in ascending order, high byte first. With the mask at 1
    // and the filler at 3, the bytes 9D 40 42 xx give 9D^40 = DD and 42^40 = 02, so 0xDD02.
    for (int i = 0; i < 4; ++i)
        if (i != key && i != filler)
            value << (quint8(p[pos + i]) ^ mask);
    return (value[0] << 8) | value[1];
}

// The inverse of field(), for values from 0 to 65535; higher bits are cut off. Mask and filler are
// drawn anew for each call, so the same value gives different bytes from call to call and the
// tests must compare decoded values, not raw packets.
void putField(QByteArray &p, int pos, int f, int v, const AppConfig &c)
{
    const int key = c.keyOffsets[f], filler = c.fillerOffsets[f];
    const quint8 mask = quint8(QRandomGenerator::global()->bounded(256));
    const quint8 bytes[2] = {quint8(v >> 8), quint8(v)};
    int next = 0;
    // Goes through the four places in the same ascending order as field(), so next hands out the
    // high byte before the low one.
    for (int i = 0; i < 4; ++i) {
        if (i == key)
            p[pos + i] = char(mask);
        else if (i == filler)
            p[pos + i] = char(QRandomGenerator::global()->bounded(256));
        else
            p[pos + i] = char(mask ^ bytes[next++]);
    }
}

// Builds one whole packet: a 13-byte prefix with three fields, a block of three more fields at h,
// the ciphertext at d, and random bytes everywhere else. Text outside Latin-1 does not survive
// toLatin1().
QByteArray pack(const QString &text, const AppConfig &c)
{
    const QByteArray key = c.cipherKey.toLatin1(), xorKey = c.xorKey.toLatin1();
    std::string cipher;
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption enc(
        reinterpret_cast<const CryptoPP::byte *>(key.data()), key.size());
    const QByteArray plain = text.toLatin1();
    // The source pumps all the text through at once and owns the filter and the sink, so nothing
    // is deleted here. The filter's default padding for ECB adds 1 to 8 bytes: 8 characters become
    // 16 bytes of ciphertext, and an empty text still makes 8.
    CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte *>(plain.data()), plain.size(), true,
                           new CryptoPP::StreamTransformationFilter(enc, new CryptoPP::StringSink(cipher)));
    auto *rng = QRandomGenerator::global();
    // bounded(4) gives 0 to 3, so h lies between 13 and 16, just behind the prefix, and d between
    // 25 and 31, behind the twelve bytes of fields at h.
    const int h = 13 + rng->bounded(4), d = h + 12 + rng->bounded(4), l = int(cipher.size());
    // Rounds up to a multiple of 8. As d is 25 to 31 and l a multiple of 8, the total is l + 32
    // whatever was drawn: h = 15, d = 29, l = 16 gives 45 + 3 = 48. A text therefore has a fixed
    // packet size, on which the split test relies.
    const int t = d + l + (8 - (d + l) % 8);
    // The place in xorKey where the XOR starts, 0 to 72; the key must have at least 73 characters.
    const int k = rng->bounded(73);
    QByteArray p(t, '\0');
    // The noise goes in first, since the fields and the ciphertext are then written over it. What
    // they leave, such as byte 0 and the gaps before d and at the end, stays random.
    for (char &b : p)
        b = char(rng->bounded(256));
    putField(p, 1, 0, 0xDD02, c);
    putField(p, 5, 1, t, c);
    putField(p, 9, 2, h, c);
    putField(p, h, 3, l, c);
    putField(p, h + 4, 4, d, c);
    putField(p, h + 8, 5, k, c);
    // The key index runs downwards and wraps from 0 to 72: with k = 1 the ciphertext meets key
    // characters 1, 0, 72, 71 and so on.
    for (int i = 0, j = k; i < l; ++i, j = j == 0 ? 72 : j - 1)
        p[d + i] = char(quint8(cipher[i]) ^ quint8(xorKey[j]));
    return p;
}

// Reverses pack() and gives nullopt for a packet that cannot be read. The packet must already be
// cut to its size, since the size field at 5 and field 0 are not looked at here.
std::optional<QString> unpack(const QByteArray &p, const AppConfig &c)
{
    // The smallest packet pack() can make: one cipher block of 8 bytes plus the fixed 32.
    if (p.size() < 40)
        return std::nullopt;
    const int h = field(p, 9, 2, c);
    // h comes from the packet itself, so the twelve bytes of fields behind it must be known to
    // exist before they are read.
    if (h + 12 > p.size())
        return std::nullopt;
    const int l = field(p, h, 3, c), d = field(p, h + 4, 4, c), k = field(p, h + 8, 5, c);
    // Refuses what the loop and the cipher below cannot take: no data, a part block, data past the
    // end of the packet, or a start outside the 73 key characters.
    if (l <= 0 || l % 8 || d + l > p.size() || k > 72)
        return std::nullopt;
    const QByteArray key = c.cipherKey.toLatin1(), xorKey = c.xorKey.toLatin1();
    std::string cipher(size_t(l), '\0');
    // XOR undoes itself, provided the walk starts at the same k and goes down in the same order as
    // in pack().
    for (int i = 0, j = k; i < l; ++i, j = j == 0 ? 72 : j - 1)
        cipher[size_t(i)] = char(quint8(p[d + i]) ^ quint8(xorKey[j]));
    try {
        std::string plain;
        CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption dec(
            reinterpret_cast<const CryptoPP::byte *>(key.data()), key.size());
        // Wrong padding after decryption makes the filter throw, which the handler below turns
        // into nullopt. This is how a packet with sound fields but a spoilt payload is told apart.
        CryptoPP::StringSource(
            cipher, true, new CryptoPP::StreamTransformationFilter(dec, new CryptoPP::StringSink(plain)));
        return QString::fromLatin1(plain.data(), qsizetype(plain.size()));
    } catch (const CryptoPP::Exception &) {
        return std::nullopt;
    }
}

// A client of the link with its own framing: packets are cut by the size field, nothing more.
class Client {
public:
    // Connects the reader once for the life of the socket, so open() can be called again on the
    // same client after a disconnect. The handler keeps the incomplete rest in _buf between
    // signals, which is what lets packets arrive in any pieces.
    explicit Client(const AppConfig &c) : _config(c)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            // Counts deliveries, not packets: one delivery may hold several packets or a part of
            // one.
            ++reads;
            _buf += socket.readAll();
            // The size field stands at bytes 5 to 8, but nothing is judged before the whole
            // 13-byte prefix is there. The loop goes on until the buffer is used up or ends in an
            // incomplete packet.
            while (_buf.size() >= 13) {
                const int t = field(_buf, 5, 1, _config);
                // Sizes from 14 to 16384 are taken. A size outside this range costs exactly 13
                // bytes and the next prefix is expected right behind them, which holds for the
                // lone prefixes that sendCorrupt sends.
                if (t <= 13 || t > 16384) {
                    ++droppedPrefixes;
                    _buf.remove(0, 13);
                    continue;
                }
                if (_buf.size() < t)
                    break;
                const QByteArray packet = _buf.left(t);
                // The packet is removed before it is deciphered, so one that fails is counted and
                // the next one still starts at the right byte.
                _buf.remove(0, t);
                if (const auto text = unpack(packet, _config))
                    texts << *text;
                else
                    ++undecipherable;
            }
        });
    }
    // Returns true once the socket is connected, or false after 3 seconds. This says nothing about
    // the peer having accepted the link, so the tests also call waitForConnection on the harness.
    bool open()
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(_config.port));
        return waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    void send(const QString &text) { write(pack(text, _config)); }
    void write(const QByteArray &bytes)
    {
        socket.write(bytes);
        // Passes the bytes to the system now instead of at a later turn of the event loop, so that
        // the tests that write in pieces do not find them joined in the socket's own buffer.
        socket.flush();
    }
    // Checks the condition before each 5 ms pump, so one that already holds returns without
    // running the event loop. The limit counts the pumped time alone: 3000 ms means at most 600
    // pumps. It runs on real time even while the Clock is manual.
    bool waitFor(const std::function<bool()> &done, int timeoutMs = 3000)
    {
        for (int waited = 0; !done(); waited += 5) {
            if (waited >= timeoutMs)
                return false;
            pump(5);
        }
        return true;
    }
    // n is the total number of texts since the client was made, not the number still to come,
    // because texts is never emptied. More than n also satisfies it, so a test that must see
    // silence compares the size itself.
    bool waitForTexts(int n, int timeoutMs = 3000)
    {
        return waitFor([&] { return texts.size() >= n; }, timeoutMs);
    }

    QTcpSocket socket;
    QStringList texts;
    int reads = 0;
    // Prefixes thrown away because their size was outside 14 to 16384.
    int droppedPrefixes = 0;
    // Packets of a proper size that unpack() refused; they add nothing to texts.
    int undecipherable = 0;

private:
    // A copy, so the client does not depend on how long the caller's configuration lives.
    AppConfig _config;
    QByteArray _buf;
};

// Parses a scenario that is expected to be valid. A parse error is reported as a test failure with
// its text, and an empty scenario is returned so the caller can go on.
CtiScenario scenario(const char *json)
{
    QString error;
    auto s = CtiScenario::fromJson(json, &error);
    EXPECT_TRUE(s) << error.toStdString();
    return s.value_or(CtiScenario{});
}

class CtisimTest : public ::testing::Test {
protected:
    // The clock is made manual before the peer starts, so its delays wait for advance() from the
    // first moment. TearDown gives real time back to the tests outside this fixture.
    void SetUp() override { Clock::useManual(); }
    void TearDown() override { Clock::useReal(); }

    // Starts the peer with the scenario and links one client to it. The client is made after
    // start() because it copies the port and keys from the running configuration.
    void startWith(const char *json)
    {
        QString error;
        ASSERT_TRUE(sim.start(scenario(json), &error)) << error.toStdString();
        client = std::make_unique<Client>(sim.config());
        ASSERT_TRUE(client->open());
        // The client can count as connected before the server has taken up the link, so both ends
        // are waited for; otherwise a message sent by the server straight away would have no
        // receiver.
        ASSERT_TRUE(sim.waitForConnection());
    }

    CtisimHarness sim;
    // Declared after sim, so it is destroyed first and its socket closes while the peer still
    // exists.
    std::unique_ptr<Client> client;
};

// One account for each kind of answer. Only 101 names its connection; the others are answered with
// C and their number. Accounts not listed here, such as 999, get the default FAIL.
const char *const ACCOUNTS = R"({
    "default": {"login": "FAIL"},
    "accounts": {
        "101": {"login": "PASS", "connection": "c-101"},
        "102": {"login": "BADPW"},
        "103": {"login": "SILENT"},
        "104": {"login": "NO PRIMARY LOGIN"},
        "105": {"login": "PASS", "delayMs": 2000}
    }
})";

} // namespace

TEST_F(CtisimTest, LoginAnswersFollowTheScenarioInTheLoginFormats)
{
    startWith(ACCOUNTS);
    struct Case {
        const char *sent;
        const char *answer; // nullptr: no answer
    };
    // LOGI1 is answered with LOGIN and LOGI2 with LOGIN1; the fields behind the result are the
    // same whether the login passes or fails.
    const Case cases[] = {
        {"LOGI1|101|pw|1.0  Linux|Sat Dec 26 00:15:48 GMT+0000 2026|LOGGEDIN|",
         "LOGIN|c-101|101|PASS|2|5|0|1|1024|"},
        {"LOGI1|102|pw|sys|date|LOGGEDIN|", "LOGIN|C102|102|BADPW|2|5|0|1|1024|"},
        {"LOGI2|104|pw|sys|date|", "LOGIN1|C104|104|NO PRIMARY LOGIN|2|5|0|1|1024|"},
        {"LOGI2|999|pw|sys|date|", "LOGIN1|C999|999|FAIL|2|5|0|1|1024|"},
        {"LOGI1|103|pw|sys|date|LOGGEDIN|", nullptr},
    };
    for (const Case &c : cases) {
        const int before = int(client->texts.size());
        client->send(QString::fromLatin1(c.sent));
        // The sent text is escaped because its bars would mean alternatives in a pattern. Waiting
        // for receipt first makes the silent case meaningful: its 100 ms begin when the server
        // already has the message.
        ASSERT_TRUE(sim.waitForReceived(QRegularExpression::escape(QString::fromLatin1(c.sent))));
        if (c.answer) {
            ASSERT_TRUE(client->waitForTexts(before + 1)) << c.sent;
            EXPECT_EQ(client->texts.last(), QString::fromLatin1(c.answer));
        } else {
            pump(100);
            EXPECT_EQ(client->texts.size(), before) << c.sent;
        }
    }
    // Of the five logins one passed, so a refusal or a silent account leaves no login behind.
    EXPECT_EQ(sim.server().loggedIn(), QStringList{QStringLiteral("101")});
    // The log keeps every message but never a password.
    const QString log = sim.sim().logLines().join('\n');
    // Eight asterisks stand for a password of two characters, so the log does not show its length
    // either.
    EXPECT_TRUE(log.contains(QStringLiteral("<<< LOGI1|101|********|1.0  Linux|")));
    EXPECT_FALSE(log.contains(QStringLiteral("|pw|")));
    EXPECT_EQ(client->undecipherable, 0);
}

TEST_F(CtisimTest, DelayedLoginAnswerWaitsOnTheClock)
{
    startWith(ACCOUNTS);
    client->send(QStringLiteral("LOGI1|105|pw|sys|date|LOGGEDIN|"));
    // The clock may be moved only after the server has the login, because the 2000 ms of account
    // 105 count from then.
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^LOGI1\\|105")));
    pump(50);
    EXPECT_TRUE(client->texts.isEmpty());
    // Stops 1 ms short of the delay and then adds the last one, which pins the answer to exactly
    // 2000 ms. The pumps give an early answer the time to show up.
    Clock::instance().advance(1999);
    pump(50);
    EXPECT_TRUE(client->texts.isEmpty());
    Clock::instance().advance(1);
    ASSERT_TRUE(client->waitForTexts(1));
    EXPECT_TRUE(client->texts[0].startsWith(QStringLiteral("LOGIN|C105|105|PASS|")));
}

TEST_F(CtisimTest, ReassemblesPacketsSplitAnywhereAndBundled)
{
    startWith(ACCOUNTS);
    const QString a = QStringLiteral("|BEAT|0|Sat Dec 26 00:15:48 GMT+0000 2026|");
    const QString b = QStringLiteral("send1|1000000001|3|4711|CTI|0|HOLDON|");
    // Byte by byte, through the prefix and the body.
    for (char ch : pack(a, sim.config())) {
        // One byte for each write, with a pump in between so the server can read while the packet
        // is still incomplete.
        client->write(QByteArray(1, ch));
        pump(1);
    }
    // Two packets in one write, the second cut inside its prefix.
    const QByteArray both = pack(b, sim.config()) + pack(a, sim.config());
    // A new pack(a) is good enough for measuring, since the size depends on the text alone. b has
    // 37 characters, so 40 + 32 = 72 bytes; a has 42, so 48 + 32 = 80. The cut is 152 - 80 + 7 =
    // 79, seven bytes into the second prefix.
    const int cut = int(both.size()) - int(pack(a, sim.config()).size()) + 7;
    client->write(both.left(cut));
    pump(20);
    client->write(both.mid(cut));
    ASSERT_TRUE(client->waitFor([&] { return sim.server().received().size() == 3; }));
    // The order is checked along with the contents: the message sent byte by byte, then both from
    // the bundle.
    EXPECT_EQ(sim.server().received(), (QStringList{a, b, a}));
}

TEST_F(CtisimTest, ReaderDropsPrefixesWithSizesOutOfRangeAndGoesOn)
{
    startWith(ACCOUNTS);
    // A real prefix with its size overwritten by 16385, one more than the largest size the framing
    // takes. The rest of its packet is left off, so a good packet begins right after these 13
    // bytes.
    QByteArray bad = pack(QStringLiteral("X"), sim.config()).left(13);
    putField(bad, 5, 1, 16385, sim.config());
    client->write(bad + pack(QStringLiteral("LOGO1|101|date|"), sim.config()));
    ASSERT_TRUE(sim.waitForReceived(QStringLiteral("^LOGO1\\|101\\|date\\|$")));
    // The logout is the one message counted, so the dropped prefix was not taken for a message and
    // cost nothing of the packet behind it.
    EXPECT_EQ(sim.server().received().size(), 1);
    EXPECT_TRUE(sim.sim().logLines().join('\n').contains(QStringLiteral("dropped a 13-byte prefix")));
}

TEST_F(CtisimTest, SendsSplitBundledAndBrokenPackets)
{
    startWith(ACCOUNTS);
    // Cuts inside the prefix, at its end and inside the body, the places where a reader has to
    // keep what it has and wait.
    ASSERT_TRUE(sim.server().sendSplit(QStringLiteral("MESSAGE|split|"), {3, 13, 20}, 100));
    ASSERT_TRUE(client->waitForTexts(1));
    EXPECT_EQ(client->texts[0], QStringLiteral("MESSAGE|split|"));
    // A lower bound, since TCP may join neighbouring pieces on the way.
    EXPECT_GE(client->reads, 2); // the pieces arrive apart

    ASSERT_TRUE(sim.server().sendMany(
        {QStringLiteral("UPDATE|a|"), QStringLiteral("EXIT|b|"), QStringLiteral("BEAT|1|d|")}));
    ASSERT_TRUE(client->waitForTexts(4));
    // Skips the split message at index 0; the three bundled ones must keep their order.
    EXPECT_EQ(client->texts.mid(1), (QStringList{"UPDATE|a|", "EXIT|b|", "BEAT|1|d|"}));

    // Whole packets that do not decipher: framing intact, payload refused by both scramblers.
    for (const auto kind : {CtiPacket::Corrupt::BadLength, CtiPacket::Corrupt::BadPadding}) {
        // A sample is made here to check what the server is about to send: its size field agrees
        // with its length, so the framing holds, while unpack() and Blender both refuse the
        // contents.
        const auto bytes = CtiPacket::corrupt(kind, sim.config());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(field(*bytes, 5, 1, sim.config()), bytes->size());
        EXPECT_FALSE(unpack(*bytes, sim.config()));
        EXPECT_FALSE(Blender::unblend(*bytes));
        ASSERT_TRUE(sim.server().sendCorrupt(kind));
    }
    // Lone prefixes whose sizes are out of range.
    for (const auto &[kind, size] :
         {std::pair{CtiPacket::Corrupt::Oversize, 16385}, std::pair{CtiPacket::Corrupt::Undersize, 13}}) {
        // 16385 is the smallest size above the range and 13 the largest below it, so both limits
        // of the client's reader are tried at their edges.
        const auto bytes = CtiPacket::corrupt(kind, sim.config());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), 13);
        EXPECT_EQ(field(*bytes, 5, 1, sim.config()), size);
        ASSERT_TRUE(sim.server().sendCorrupt(kind));
    }
    // A good message behind the four broken ones shows that the client is still in step; had it
    // lost its place, this text would not arrive.
    ASSERT_TRUE(sim.server().sendText(QStringLiteral("MESSAGE|after|")));
    ASSERT_TRUE(client->waitForTexts(5));
    EXPECT_EQ(client->texts.last(), QStringLiteral("MESSAGE|after|"));
    // The two damaged payloads and the two lone prefixes are counted apart, which shows that each
    // was refused for the intended reason.
    EXPECT_EQ(client->undecipherable, 2);
    EXPECT_EQ(client->droppedPrefixes, 2);
}

TEST_F(CtisimTest, ScriptedCallsUseTheServerMessageFormats)
{
    startWith(ACCOUNTS);
    CtiServer &s = sim.server();
    const CtiCall call =
        s.newCall(QStringLiteral("101"), QStringLiteral("5551234"), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(call.messagingRefNum.size(), 10);
    // The five fields shared by the messages of this call. The reference number, system and pID
    // are taken from the call because the server chose them.
    const QString ids =
        call.number + '|' + call.messagingRefNum + '|' + call.system + '|' + call.pID + "|101";
    s.callStart(call);
    s.outboundStart(call);
    s.faxStart(call);
    s.faxOutStart(call);
    s.status(call, QStringLiteral("CONNECT"), QStringLiteral("5550000"));
    s.callEnd(call);
    s.callEndStatus(call, QStringLiteral("Caller hung up"));
    s.faxEnd(call, QStringLiteral("2 pages"));
    s.sendMakeCallResult(QStringLiteral("status=0&result=Request accepted"));
    // Making the call sends nothing by itself: the nine messages are those of the nine lines
    // above, in that order.
    ASSERT_TRUE(client->waitForTexts(9));
    const QString tail = "|Ada Lovelace|" + call.domainID + '|';
    EXPECT_EQ(client->texts, (QStringList{
                                 "CALLSTART|" + ids + tail,
                                 "OUTBOUNDSTART|" + ids + tail,
                                 "FAXSTART|" + ids + tail,
                                 "FAXOUTSTART|" + ids + tail,
                                 "STATUS|" + ids + "|CONNECT|5550000||",
                                 "CALLEND|" + ids + '|',
                                 "CALLENDSTATUS|" + ids + "|Caller hung up|",
                                 "FAXEND|" + ids + "|2 pages|",
                                 "MAKECALLRESULT|status=0&result=Request accepted|",
                             }));
    // A value cannot add fields.
    s.sendMessage(QStringLiteral("a|b"));
    // The bar separates the fields, so it is taken out of the value and the message keeps its
    // single field.
    ASSERT_TRUE(client->waitForTexts(10));
    EXPECT_EQ(client->texts.last(), QStringLiteral("MESSAGE|ab|"));
}

TEST_F(CtisimTest, MeetMeMembersAndRefusedCommands)
{
    startWith(ACCOUNTS);
    const QList<CtiCall> members = sim.server().meetMe(QStringLiteral("9000"), QStringLiteral("101"),
                                                       {{QStringLiteral("5550001"), QStringLiteral("MOD")},
                                                        {QStringLiteral("5550002"), QStringLiteral("LIS")}});
    ASSERT_EQ(members.size(), 2);
    // Each member gives two messages, a MEETMESTART and a STATUS, so member i has the texts 2i and
    // 2i + 1.
    ASSERT_TRUE(client->waitForTexts(4));
    for (int i = 0; i < 2; ++i) {
        const QStringList start = client->texts[2 * i].split('|');
        const QStringList status = client->texts[2 * i + 1].split('|');
        EXPECT_EQ(start[0], QStringLiteral("MEETMESTART"));
        EXPECT_EQ(start[2], members[i].messagingRefNum);
        // Picks type, reference number, status and its two extra fields and skips number, system,
        // pID and account between them. The extra fields are the conference id and the member's
        // role.
        EXPECT_EQ(
            status.mid(0, 1) + status.mid(2, 1) + status.mid(6, 3),
            (QStringList{"STATUS", members[i].messagingRefNum, "MEETMESTATUS", "9000", i ? "LIS" : "MOD"}));
    }
    sim.server().sendNak(members[0]);
    ASSERT_TRUE(client->waitForTexts(5));
    const QStringList nak = client->texts.last().split('|');
    // Five fields and the empty part behind the closing bar.
    ASSERT_EQ(nak.size(), 6);
    EXPECT_EQ(nak.mid(0, 2), (QStringList{"SEND", "NAK"}));
    EXPECT_EQ(nak[3], QStringLiteral("101"));
    // The refused call's reference number stands at characters 15 to 24 before the first "-".
    EXPECT_EQ(nak[4].section('-', 0, 0).mid(15, 10), members[0].messagingRefNum);
}

TEST_F(CtisimTest, StatusSequencesAndScriptedCallsRunOnTheClock)
{
    startWith(R"({"accounts": {"101": {"login": "PASS"}},
                  "calls": {"everyMs": 20000, "accounts": ["101"], "durationMs": 10000}})");
    // A call made directly needs no login, unlike the scripted calls of the scenario further down.
    const CtiCall call = sim.server().newCall(QStringLiteral("101"), QStringLiteral("5551234"));
    sim.server().statusSequence(
        call, {QStringLiteral("START"), QStringLiteral("CALLING"), QStringLiteral("CONNECT")}, 1000);
    // The first status goes out without the clock moving; each further one needs another 1000 ms.
    ASSERT_TRUE(client->waitForTexts(1));
    Clock::instance().advance(1000);
    ASSERT_TRUE(client->waitForTexts(2));
    Clock::instance().advance(1000);
    ASSERT_TRUE(client->waitForTexts(3));
    QStringList statuses;
    for (const QString &t : client->texts)
        statuses << t.section('|', 6, 6);
    EXPECT_EQ(statuses, (QStringList{"START", "CALLING", "CONNECT"}));

    // No calls for an account that is not logged in; then one every 20 s.
    Clock::instance().advance(20000);
    // The 20 seconds are over, but nobody is logged in, so the count stays at the three statuses.
    pump(50);
    EXPECT_EQ(client->texts.size(), 3);
    client->send(QStringLiteral("LOGI1|101|pw|sys|date|LOGGEDIN|"));
    // The login answer takes index 3, so the scripted call starts at index 4.
    ASSERT_TRUE(client->waitForTexts(4));
    Clock::instance().advance(20000);
    ASSERT_TRUE(client->waitForTexts(5));
    EXPECT_TRUE(client->texts[4].startsWith(QStringLiteral("CALLSTART|555")));
    EXPECT_EQ(client->texts[4].section('|', 5, 5), QStringLiteral("101"));
    Clock::instance().advance(1500);
    ASSERT_TRUE(client->waitForTexts(6));
    EXPECT_EQ(client->texts[5].section('|', 6, 7), QStringLiteral("CALLING|127.0.0.1"));
    // With the 1500 ms before it this makes 10000 ms, the durationMs of the scenario, by which
    // time the call has ended with its two messages.
    Clock::instance().advance(8500);
    ASSERT_TRUE(client->waitForTexts(8));
    EXPECT_TRUE(client->texts[6].startsWith(QStringLiteral("CALLEND|")));
    EXPECT_TRUE(client->texts[7].startsWith(QStringLiteral("CALLENDSTATUS|")));
}

TEST_F(CtisimTest, LogoutIsAnsweredAndClosesTheLink)
{
    startWith(ACCOUNTS);
    client->send(QStringLiteral("LOGI1|101|pw|sys|date|LOGGEDIN|"));
    ASSERT_TRUE(client->waitForTexts(1));
    client->send(QStringLiteral("LOGO1|101|date|"));
    ASSERT_TRUE(client->waitForTexts(2));
    // The logout answer carries the connection name that the login answer gave, c-101.
    EXPECT_EQ(client->texts[1], QStringLiteral("LOGOUT|c-101|101|OK|0|"));
    // ACCOUNTS does not set closeOnLogout, so this is the behaviour by default. Both ends are
    // checked, since each notices the disconnect in its own time.
    EXPECT_TRUE(client->waitFor([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(sim.waitForDisconnection());
}

TEST_F(CtisimTest, CloseDropAndRefuse)
{
    startWith(ACCOUNTS);
    sim.server().closeConnection();
    EXPECT_TRUE(client->waitFor([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }));

    ASSERT_TRUE(client->open());
    // The server must have taken up the new link before it is told to drop it.
    ASSERT_TRUE(sim.waitForConnection());
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    // Connected after the first close, so what it records belongs to the drop and the refusal
    // below.
    QObject::connect(&client->socket, &QAbstractSocket::errorOccurred, [&](auto e) { error = e; });
    sim.server().dropConnection();
    EXPECT_TRUE(client->waitFor([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(error, QAbstractSocket::RemoteHostClosedError);

    sim.server().refuseFor(3000);
    error = QAbstractSocket::UnknownSocketError;
    // Connects the socket directly because open() would wait its full 3 seconds for a connection
    // that is meant to fail here.
    client->socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(sim.config().port));
    EXPECT_TRUE(client->waitFor([&] { return error == QAbstractSocket::ConnectionRefusedError; }));
    // The refusal is measured on the manual clock; once its 3000 ms are over the same port accepts
    // the client again.
    Clock::instance().advance(3000);
    ASSERT_TRUE(client->open());
    EXPECT_TRUE(sim.waitForConnection());
}

TEST_F(CtisimTest, AutoRespondAnswersCallCommands)
{
    startWith(R"({"autoRespond": true})");
    client->send(
        QStringLiteral("send1|JNXCTIREG1|localhost|00000000|MAKECALL|C101|101|101|5550100|5550199|"));
    // One MAKECALL brings three messages. The first two are checked: the result, then the start of
    // an outgoing call to 5550199, the last field of the command.
    ASSERT_TRUE(client->waitForTexts(3));
    EXPECT_EQ(client->texts[0], QStringLiteral("MAKECALLRESULT|status=0&result=Request accepted|"));
    EXPECT_TRUE(client->texts[1].startsWith(QStringLiteral("OUTBOUNDSTART|5550199|")));
    const QString ref = client->texts[1].section('|', 2, 2);
    // Reference number, system and pID are copied from the server's start message, so that the
    // commands below name the call it has just made.
    const QString ids = client->texts[1].section('|', 2, 4);
    client->send("send1|" + ids + "|CTI|0|HOLDON|");
    ASSERT_TRUE(client->waitForTexts(4));
    EXPECT_EQ(client->texts[3].section('|', 6, 6), QStringLiteral("HOLD_ON"));
    client->send("send1|" + ids + "|CTI|0|HANGUP|");
    // A hangup gives two messages, the end and its status, and the call is no longer live
    // afterwards.
    ASSERT_TRUE(client->waitForTexts(6));
    EXPECT_TRUE(client->texts[4].startsWith(QStringLiteral("CALLEND|5550199|") + ref));
    EXPECT_TRUE(client->texts[5].startsWith(QStringLiteral("CALLENDSTATUS|5550199|") + ref));
    EXPECT_FALSE(sim.server().isLive(ref));
}

TEST_F(CtisimTest, ControlLinesDriveTheServer)
{
    startWith(ACCOUNTS);
    CtiSim &s = sim.sim();
    // The reply is "ok" and the reference number. An error reply would leave something else behind
    // the first space, which the length check catches.
    const QString ref = s.execute(QStringLiteral("call 101 5551234 Grace Hopper")).section(' ', 1);
    ASSERT_EQ(ref.size(), 10);
    struct Case {
        QString line;
        QString expected; // the start of the message the client gets
    };
    const Case cases[] = {
        {"send HELLO|x", "HELLO|x"},
        {"status " + ref + " CONNECT 5550000", "STATUS|5551234|" + ref},
        {"exit bye", "EXIT|bye|"},
        {"message http://example.invalid/x", "MESSAGE|http://example.invalid/x|"},
        {"update 2.0", "UPDATE|2.0|"},
        {"forceupdate 2.1", "FORCEUPDATE|2.1|"},
        {"makecallresult a=1&result=Error busy", "MAKECALLRESULT|a=1&result=Error busy|"},
        {"split 1,14 MESSAGE|pieces|", "MESSAGE|pieces|"},
        {"end " + ref, "CALLEND|5551234|" + ref},
        {"endstatus " + ref + " Left a message", "CALLENDSTATUS|5551234|" + ref},
    };
    // The number of texts expected so far, starting with the CALLSTART of the call above.
    int n = 1;
    ASSERT_TRUE(client->waitForTexts(n));
    // Fields 4 and 7, pID and domain id, are chosen by the server and not part of the reply, so
    // they are copied from the message; all the others must match.
    EXPECT_EQ(client->texts[0], "CALLSTART|5551234|" + ref + "|3|" + client->texts[0].section('|', 4, 4) +
                                    "|101|Grace Hopper|" + client->texts[0].section('|', 7, 7) + '|');
    // Each line must bring exactly the next message, so the order of the cases counts: "end" comes
    // before "endstatus", which still works on the ended call.
    for (const Case &c : cases) {
        EXPECT_EQ(s.execute(c.line), QStringLiteral("ok")) << c.line.toStdString();
        ASSERT_TRUE(client->waitForTexts(++n)) << c.line.toStdString();
        EXPECT_TRUE(client->texts.last().startsWith(c.expected)) << client->texts.last().toStdString();
    }
    // After the ten cases n is 11, so this is the "endstatus" message; its text keeps the spaces
    // between the words.
    EXPECT_TRUE(client->texts[n - 1].endsWith(QStringLiteral("|Left a message|")));
    EXPECT_EQ(s.execute(QStringLiteral("many A|1| ;; B|2|")), QStringLiteral("ok"));
    // The double semicolon separates two messages, and the spaces around it do not become part of
    // them.
    ASSERT_TRUE(client->waitForTexts(n + 2));
    EXPECT_EQ(client->texts.mid(n), (QStringList{"A|1|", "B|2|"}));
    EXPECT_TRUE(
        s.execute(QStringLiteral("meetme 77 101 5550001:MOD,5550002:MEM")).startsWith(QStringLiteral("ok ")));
    // Two members with two messages each, on top of the two from "many".
    ASSERT_TRUE(client->waitForTexts(n + 6));

    // Errors come back as text and do not stop the peer: the command after these three still
    // works. There 42 is no known call, and the other two have an unknown kind and an unknown
    // command.
    EXPECT_TRUE(s.execute(QStringLiteral("status 42 CONNECT")).startsWith(QStringLiteral("error")));
    EXPECT_TRUE(s.execute(QStringLiteral("corrupt nonsense")).startsWith(QStringLiteral("error")));
    EXPECT_TRUE(s.execute(QStringLiteral("frobnicate")).startsWith(QStringLiteral("error")));
    // "call" and "meetme" log nobody in, so the list behind "ok " is empty.
    EXPECT_EQ(s.execute(QStringLiteral("loggedin")), QStringLiteral("ok "));
}

TEST(CtiScenarioTest, ReadsAndRefuses)
{
    QString error;
    const auto s = CtiScenario::fromJson(R"({"default": {"login": "BADPW", "web": "NOTXML"},
        "accounts": {"7": {"connection": "k", "delayMs": 5}}, "closeOnLogout": false})",
                                         &error);
    ASSERT_TRUE(s) << error.toStdString();
    // A listed account does not take over the default's values: 7 leaves out its login and gets
    // PASS, although the default says BADPW.
    EXPECT_EQ(s->account(QStringLiteral("7")).login, QStringLiteral("PASS"));
    EXPECT_EQ(s->account(QStringLiteral("7")).connection, QStringLiteral("k"));
    EXPECT_EQ(s->account(QStringLiteral("7")).delayMs, 5);
    // Without a web value of its own the web answer follows the login; account 8, which falls to
    // the default, gets the separate NOTXML.
    EXPECT_EQ(s->account(QStringLiteral("7")).webAnswer(), QStringLiteral("PASS"));
    EXPECT_EQ(s->account(QStringLiteral("8")).login, QStringLiteral("BADPW"));
    EXPECT_EQ(s->account(QStringLiteral("8")).webAnswer(), QStringLiteral("NOTXML"));
    EXPECT_FALSE(s->closeOnLogout);

    // An array at the top, broken JSON, a login that is no string, a login with a bar that would
    // add a field, and two negative times.
    for (const char *bad :
         {"[]", "{", R"({"accounts": {"1": {"login": 3}}})", R"({"accounts": {"1": {"login": "A|B"}}})",
          R"({"accounts": {"1": {"delayMs": -1}}})", R"({"calls": {"everyMs": -5}})"}) {
        error.clear();
        EXPECT_FALSE(CtiScenario::fromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }

    // Keeps the demo scenario usable: it has to load, and each account its scripted calls use must
    // be able to log in, as no calls come for an account that is logged out.
    const auto demo =
        CtiScenario::load(QStringLiteral(ZDRVX_FIXTURES "/../../tools/demo/scenario.json"), &error);
    ASSERT_TRUE(demo) << error.toStdString();
    EXPECT_EQ(demo->calls.everyMs, 20000);
    EXPECT_EQ(demo->calls.accounts.size(), 3);
    for (const QString &a : demo->calls.accounts)
        EXPECT_EQ(demo->account(a).login, QStringLiteral("PASS"));
}

namespace {

// What is left of an answer once its QNetworkReply is gone. When finished is false the other
// members keep their empty values, so finished has to be checked first.
struct Reply {
    int status = 0;
    QByteArray type;
    QByteArray body;
    bool finished = false;
};

// Sends one request and waits for it by pumping. Without a form it is a GET, with one a POST.
Reply fetch(QNetworkAccessManager &nam, const QUrl &url, const QByteArray &form = {}, int timeoutMs = 3000)
{
    QNetworkRequest request(url);
    QNetworkReply *reply = nullptr;
    // Asks for null, not for empty: the default argument is null, while an empty but non-null form
    // would still be posted.
    if (form.isNull()) {
        reply = nam.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = nam.post(request, form);
    }
    for (int waited = 0; !reply->isFinished() && waited < timeoutMs; waited += 5)
        pump(5);
    Reply r;
    r.finished = reply->isFinished();
    if (r.finished) {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        r.body = reply->readAll();
    } else {
        // Ends a request the server leaves unanswered, so that it does not linger after the test
        // has moved on.
        reply->abort();
    }
    reply->deleteLater();
    return r;
}

} // namespace

TEST_F(CtisimTest, PasswordCheckAnswersPerAccount)
{
    QString error;
    // Starts the peer without startWith(), since no client of the link is needed. Account 3 has a
    // web answer that differs from its login, and account 4 and 5 give only a web answer.
    ASSERT_TRUE(sim.start(scenario(R"({"default": {"login": "FAIL"}, "accounts": {
        "1": {"login": "PASS"}, "2": {"login": "BADPW"}, "3": {"login": "PASS", "web": "FAIL"},
        "4": {"web": "NOTXML"}, "5": {"web": "SILENT"}}})"),
                          &error));
    QNetworkAccessManager nam;
    const QUrl url(sim.config().webBase + "checkpw2.php");
    const std::pair<const char *, const char *> cases[] = {{"1", "<result>PASS</result>"},
                                                           {"2", "<result>BADPW</result>"},
                                                           {"3", "<result>FAIL</result>"},
                                                           {"9", "<result>FAIL</result>"}};
    for (const auto &[dnis, expected] : cases) {
        // The password is written with both form encodings of a space, %20 and +, and both must be
        // decoded, as the check on the recorded request shows.
        const Reply r = fetch(nam, url, QByteArray("dnis=") + dnis + "&pw=se%20cret+x");
        ASSERT_TRUE(r.finished) << dnis;
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.type.startsWith("text/xml"));
        EXPECT_TRUE(r.body.contains(expected)) << r.body.constData();
        EXPECT_TRUE(r.body.startsWith("<?xml"));
    }
    const auto request = sim.web().waitForRequest(QStringLiteral("checkpw2.php"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->value(QStringLiteral("pw")), QStringLiteral("se cret x"));
    const Reply notXml = fetch(nam, url, "dnis=4&pw=x");
    EXPECT_EQ(notXml.status, 200);
    // Not a single "<", so a client cannot take the body for XML although the status is 200.
    EXPECT_FALSE(notXml.body.contains('<'));
    // Silence is the expected result, so 300 ms replace the usual 3 seconds.
    EXPECT_FALSE(fetch(nam, url, "dnis=5&pw=x", 300).finished);

    const QString log = sim.sim().logLines().join('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("HTTP POST /php/checkpw2.php dnis=1&pw=***")));
    // "cret" occurs in the encoded and in the decoded password, so either form in the log would be
    // found.
    EXPECT_FALSE(log.contains(QStringLiteral("cret")));
}

TEST_F(CtisimTest, MailboxAudioProbeAndUnknownPaths)
{
    QString error;
    // With an empty scenario the web service still answers: the mailbox is empty and changes to it
    // are acknowledged.
    ASSERT_TRUE(sim.start({}, &error));
    QNetworkAccessManager nam;
    const Reply list = fetch(nam, QUrl(sim.config().webBase + "mail_frontend.php?action=LIST&dnis=1&pw=2"));
    EXPECT_EQ(list.status, 200);
    EXPECT_TRUE(list.body.contains("<messages></messages>"));
    EXPECT_TRUE(list.body.contains("<new_voicemails>0</new_voicemails>"));
    const Reply change = fetch(nam, QUrl(sim.config().webBase + "mail_frontend.php"),
                               "action=MARK_AS_READ&domainid=17,42&mdnis=1");
    EXPECT_TRUE(change.body.contains("<result><msg>OK</msg></result>"));

    QString audioUrl = sim.config().callerAudioUrl;
    // The configured address is a template; both placeholders are filled in, as its user has to
    // do, before it is a usable address.
    audioUrl.replace(QStringLiteral("<domainid>"), QStringLiteral("700001"))
        .replace(QStringLiteral("<systemip>"), QStringLiteral("127.0.0.1"));
    const Reply audio = fetch(nam, QUrl(audioUrl));
    EXPECT_EQ(audio.status, 200);
    EXPECT_EQ(audio.type, "audio/mpeg");
    // At least ten frames, so the loop below cannot pass on an empty body.
    ASSERT_GE(audio.body.size(), 104 * 10);
    // MPEG-1 Layer III frame sync at the start of every 104-byte frame.
    for (qsizetype at = 0; at < audio.body.size(); at += 104)
        EXPECT_EQ(audio.body.mid(at, 2), QByteArray("\xFF\xFB")) << at;

    EXPECT_EQ(fetch(nam, QUrl(sim.config().probeUrl)).status, 200);
    EXPECT_EQ(fetch(nam, QUrl(sim.config().logUrl), "message=hello").status, 200);
    EXPECT_EQ(fetch(nam, sim.webUrl(QStringLiteral("/nothing/here"))).status, 404);
}

TEST_F(CtisimTest, MailboxFollowsStatusChangesAndExpunge)
{
    QString error;
    ASSERT_TRUE(sim.start(scenario(R"({"accounts": {"101": {"mailbox": [
        {"domainid": "17", "msgtype": "VOICEMAIL", "new": "1", "deleted": "", "cnam": "Ada+%26+Co", "msgsource": "5551234"},
        {"domainid": "42", "msgtype": "FAX", "new": "", "deleted": ""},
        {"domainid": "43", "msgtype": "SMS", "new": "1", "deleted": "D", "msgtext": "a<b"}]}}})"),
                          &error));
    QNetworkAccessManager nam;
    const QUrl fe(sim.config().webBase + "mail_frontend.php");
    // Asks anew at each call, so the body shows the mailbox after the changes made in between.
    auto list = [&] { return fetch(nam, QUrl(fe.toString() + "?action=LIST&dnis=101&pw=x")).body; };
    QByteArray body = list();
    // The name comes out just as the scenario has it, still percent-encoded, and the fields stand
    // in alphabetical order although the scenario begins with domainid.
    EXPECT_TRUE(body.contains("<message><cnam>Ada+%26+Co</cnam><deleted></deleted><domainid>17</domainid>"));
    // Text that would break the XML is escaped.
    EXPECT_TRUE(body.contains("<msgtext>a&lt;b</msgtext>"));
    EXPECT_TRUE(body.contains("<new_voicemails>1</new_voicemails>"));
    EXPECT_TRUE(body.contains("<old_faxes>1</old_faxes>"));
    // Message 43 is new and deleted at once and counts as deleted.
    EXPECT_TRUE(body.contains("<deleted_sms>1</deleted_sms>"));

    // The ids are a comma-separated list. Message 17 loses its new mark here; 42 had none, and
    // naming it is no error.
    EXPECT_TRUE(
        fetch(nam, fe, "action=MARK_AS_READ&domainid=17,42&mdnis=101").body.contains("<msg>OK</msg>"));
    EXPECT_TRUE(fetch(nam, fe, "action=DELETE_V2&domainid=42&mdnis=101").body.contains("<msg>OK</msg>"));
    body = list();
    EXPECT_TRUE(body.contains("<old_voicemails>1</old_voicemails>"));
    EXPECT_TRUE(body.contains("<deleted_faxes>1</deleted_faxes>"));
    EXPECT_TRUE(fetch(nam, fe, "action=EXPUNGE&dnis=101&pw=x").body.contains("<msg>OK</msg>"));
    // Expunging removes the two messages marked deleted, 42 and 43, and leaves 17.
    ASSERT_EQ(sim.web().mailbox(QStringLiteral("101")).size(), 1);
    EXPECT_EQ(sim.web().mailbox(QStringLiteral("101"))[0].value(QStringLiteral("domainid")),
              QStringLiteral("17"));
    EXPECT_TRUE(list().contains("<messages><message>"));
    EXPECT_TRUE(fetch(nam, QUrl(fe.toString() + "?action=LIST&dnis=999&pw=x"))
                    .body.contains("<messages></messages>"));

    const Reply audio = fetch(nam, fe, "action=GET&send_header=YES&output_format=MP3&domainid=17&mdnis=101");
    EXPECT_EQ(audio.type, "audio/mpeg");
    EXPECT_EQ(audio.body, CtiWeb::audio());
    // The fax is fetched with a GET where the audio used a POST, and a document comes back for 42
    // although it has been expunged.
    const Reply fax = fetch(
        nam, QUrl(fe.toString() + "?action=GET&send_header=YES&output_format=PDF&domainid=42&mdnis=101"));
    EXPECT_EQ(fax.type, "application/pdf");
    ASSERT_TRUE(fax.body.startsWith("%PDF-1.4\n"));
    // The cross-reference table is where the trailer says, and each entry points at its object.
    const qsizetype start = fax.body.lastIndexOf("startxref\n") + 10;
    // Reads the decimal offset on the line behind the last "startxref".
    const qsizetype xref = fax.body.mid(start, fax.body.indexOf('\n', start) - start).toLongLong();
    ASSERT_TRUE(fax.body.mid(xref).startsWith("xref\n0 6\n"));
    for (int i = 1; i <= 5; ++i) {
        // The heading "xref\n0 6\n" has 9 bytes and each entry 20, beginning with a ten-digit
        // offset. Entry 0 belongs to no object, so object 1 is read at xref + 29.
        const qsizetype at = fax.body.mid(xref + 9 + 20 * i, 10).toLongLong();
        EXPECT_TRUE(fax.body.mid(at).startsWith(QByteArray::number(i) + " 0 obj")) << i;
    }
}

TEST(CtisimProcessTest, RunsAsAProcessWithControlLinesAndALog)
{
    // The peer runs here as a program of its own, outside the fixture, so real time applies and
    // the control lines go through command().
    CtisimProcess p;
    QString error;
    ASSERT_TRUE(p.start(R"({"accounts": {"101": {"login": "PASS", "connection": "pc"}}})", {}, &error))
        << error.toStdString();
    Client client(p.config());
    ASSERT_TRUE(client.open());
    client.send(QStringLiteral("LOGI1|101|topsecret|sys|date|LOGGEDIN|"));
    ASSERT_TRUE(client.waitForTexts(1));
    EXPECT_EQ(client.texts[0], QStringLiteral("LOGIN|pc|101|PASS|2|5|0|1|1024|"));
    EXPECT_EQ(p.command(QStringLiteral("loggedin")), QStringLiteral("ok 101"));
    const auto ref = p.command(QStringLiteral("call 101 5551234 Alan Turing"));
    // The reply is checked before it is used below, where mid(3) skips "ok " to get the reference
    // number.
    ASSERT_TRUE(ref && ref->startsWith(QStringLiteral("ok "))) << ref.value_or(QString()).toStdString();
    ASSERT_TRUE(client.waitForTexts(2));
    EXPECT_TRUE(client.texts[1].startsWith("CALLSTART|5551234|" + ref->mid(3) + '|'));
    // The log comes from another process and may lag behind the answer on the link, so it is
    // waited for before the password is searched in it.
    EXPECT_TRUE(p.waitForLog(QStringLiteral("^<<< LOGI1\\|101\\|\\*+\\|sys\\|")));
    EXPECT_FALSE(p.logLines().join('\n').contains(QStringLiteral("topsecret")));
    EXPECT_TRUE(p.command(QStringLiteral("bogus"))->startsWith(QStringLiteral("error")));
    p.stop();
    // Exit status and code have a meaning only after stop() has ended the process; together they
    // show an orderly end, not a crash or a kill.
    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.process().exitCode(), 0);
}

TEST(CtisimProcessTest, WritesConfigurationsForChosenPortsAndRefusesBadOnes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("c.ini"));
    QProcess w;
    // Runs in the child before the program starts, so the test's own mask stays as it is. With 022
    // a new file would normally be readable by everyone, so the 0600 checked below must come from
    // the program.
    w.setChildProcessModifier([] { ::umask(022); });
    w.start(QStringLiteral(ZDRVX_CTISIM),
            {"--write-config", file, "--port", "17001", "--http-port", "18002"});
    ASSERT_TRUE(w.waitForFinished(10000));
    EXPECT_EQ(w.exitCode(), 0);
    QString error;
    const auto c = AppConfig::load(file, &error);
    ASSERT_TRUE(c) << error.toStdString();
    EXPECT_EQ(c->port, 17001);
    EXPECT_EQ(c->webBase, QStringLiteral("http://127.0.0.1:18002/php/"));

    // The keys are for the owner alone, also where a file readable by others stood.
    const auto mode = [&file] {
        struct stat st {};
        // The permission bits alone, or -1 when the file cannot be examined, which equals no real
        // mode.
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(), 0600);
    // Opens the file to other readers so that the second run has to narrow an existing file, not
    // merely create one correctly.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    QProcess again;
    again.setChildProcessModifier([] { ::umask(022); });
    again.start(QStringLiteral(ZDRVX_CTISIM), {"--write-config", file});
    ASSERT_TRUE(again.waitForFinished(10000));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(mode(), 0600);

    QProcess bad;
    // A configuration that does not exist must end the program with an error code and a message on
    // standard error.
    bad.start(QStringLiteral(ZDRVX_CTISIM), {"--config", dir.filePath(QStringLiteral("missing.ini"))});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_NE(bad.exitCode(), 0);
    EXPECT_TRUE(bad.readAllStandardError().contains("cannot be read"));
}

namespace {
// The fields of a message text that say what it is for a conference leg: type, reference number and, for a
// STATUS, the status and its two extra fields.
QStringList confFields(const QString &text)
{
    // For "STATUS|n|r|s|p|101|MEETMESTATUS|77|MOD|" the result is STATUS, r, MEETMESTATUS, 77,
    // MOD. value() gives an empty string for a field that is not there.
    const QStringList f = text.split('|');
    if (f[0] == QLatin1String("STATUS"))
        return {f[0], f[2], f.value(6), f.value(7), f.value(8)};
    return {f[0], f.value(2)};
}
} // namespace

TEST_F(CtisimTest, ConferencesJoinRecordLeaveAndEndByControlLinesAndMemberCommands)
{
    startWith(ACCOUNTS);
    CtiSim &s = sim.sim();
    // Drops the leading "ok" and keeps the three reference numbers in joining order, the order the
    // later checks on leaving rely on.
    const QStringList refs = s.execute(QStringLiteral("confjoin 77 101 3 MOD,MEM,LIS")).split(' ').mid(1);
    ASSERT_EQ(refs.size(), 3);
    ASSERT_TRUE(client->waitForTexts(6));
    const QStringList roles{"MOD", "MEM", "LIS"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(confFields(client->texts[2 * i]), (QStringList{"MEETMESTART", refs[i]}));
        EXPECT_EQ(client->texts[2 * i].section('|', 5, 5), QStringLiteral("101"));
        EXPECT_EQ(confFields(client->texts[2 * i + 1]),
                  (QStringList{"STATUS", refs[i], "MEETMESTATUS", "77", roles[i]}));
    }
    EXPECT_EQ(s.execute(QStringLiteral("confs")), QStringLiteral("ok 77:3"));

    // The recording is the conference's: on its first leg with the conference id.
    EXPECT_EQ(s.execute(QStringLiteral("confrec 77 on")), QStringLiteral("ok"));
    ASSERT_TRUE(client->waitForTexts(7));
    EXPECT_EQ(confFields(client->texts[6]), (QStringList{"STATUS", refs[0], "RECSTART", "77", ""}));

    // Commands of the legs: without conferenceHangup a HANGUP is not answered; with it the leg ends, and
    // RECOFF stops the recording.
    const auto ids = [&](int i) { return client->texts[2 * i].section('|', 2, 4); };
    client->send("send1|" + ids(1) + "|CTI|0|HANGUP|");
    // Gives an unwanted answer 100 ms to arrive; the unchanged count then shows that there was
    // none.
    pump(100);
    EXPECT_EQ(client->texts.size(), 7);
    EXPECT_EQ(s.execute(QStringLiteral("confhangup on")), QStringLiteral("ok"));
    client->send("send1|" + ids(1) + "|CTI|0|HANGUP|");
    // The hangup of a leg brings a CALLEND with no CALLENDSTATUS behind it, as the next message is
    // the RECSTOP.
    ASSERT_TRUE(client->waitForTexts(8));
    EXPECT_EQ(confFields(client->texts[7]), (QStringList{"CALLEND", refs[1]}));
    client->send("send1|" + ids(0) + "|CTI|0|RECOFF|");
    ASSERT_TRUE(client->waitForTexts(9));
    EXPECT_EQ(confFields(client->texts[8]), (QStringList{"STATUS", refs[0], "RECSTOP", "77", ""}));
    EXPECT_EQ(s.execute(QStringLiteral("confs")), QStringLiteral("ok 77:2"));

    // Joining goes on with the next roles; leaving and the end go in joining order.
    const QString fourth = s.execute(QStringLiteral("confjoin 77 101 1")).section(' ', 1);
    ASSERT_TRUE(client->waitForTexts(11));
    EXPECT_EQ(confFields(client->texts[10]), (QStringList{"STATUS", fourth, "MEETMESTATUS", "77", "MEM"}));
    // The reply tells how many left. The longest-standing leg goes first, here refs[0], since
    // refs[1] has hung up already.
    EXPECT_EQ(s.execute(QStringLiteral("confleave 77 1")), QStringLiteral("ok 1"));
    ASSERT_TRUE(client->waitForTexts(12));
    EXPECT_EQ(confFields(client->texts[11]), (QStringList{"CALLEND", refs[0]}));
    // A leg ended by "end" leaves its conference too.
    EXPECT_EQ(s.execute("end " + refs[2]), QStringLiteral("ok"));
    // One leg is left to end: "end" took refs[2] out of the conference, and only the fourth
    // remains.
    EXPECT_EQ(s.execute(QStringLiteral("confend 77")), QStringLiteral("ok 1"));
    ASSERT_TRUE(client->waitForTexts(14));
    EXPECT_EQ(confFields(client->texts[12]), (QStringList{"CALLEND", refs[2]}));
    EXPECT_EQ(confFields(client->texts[13]), (QStringList{"CALLEND", fourth}));
    EXPECT_EQ(s.execute(QStringLiteral("confs")), QStringLiteral("ok"));
    // Ending a conference that is gone counts zero legs and is no error, whereas "confrec" on it
    // is refused just below.
    EXPECT_EQ(s.execute(QStringLiteral("confend 77")), QStringLiteral("ok 0"));

    // The conference has ended, so the first line fails for want of it; the others have a bad
    // switch word, a count that is no number, or a negative count.
    for (const char *bad : {"confrec 77 on", "confrec 77 maybe", "confjoin 77 101 many", "confleave 77 -1",
                            "confhangup perhaps"})
        EXPECT_TRUE(s.execute(QString::fromLatin1(bad)).startsWith(QStringLiteral("error"))) << bad;
}

TEST_F(CtisimTest, AScriptedConferenceWaitsForItsAccountAndRunsOnTheClock)
{
    startWith(R"({"accounts": {"101": {"login": "PASS"}},
                  "conferences": [{"id": "5", "account": "101", "members": 3, "roles": ["LIS", "MOD"],
                                   "startMs": 1000, "joinEveryMs": 200, "stayMs": 2000, "leaveEveryMs": 300,
                                   "record": true}]})");
    // Not logged in: nothing yet.
    Clock::instance().advance(1500);
    // 1500 ms are past the startMs of 1000, so it is the missing login that holds the conference
    // back.
    pump(50);
    EXPECT_TRUE(client->texts.isEmpty());
    client->send(QStringLiteral("LOGI1|101|pw|sys|date|LOGGEDIN|"));
    ASSERT_TRUE(client->waitForTexts(1));
    // The next look finds the account in: the first member at once, one every 200 ms, the recording with
    // the last.
    Clock::instance().advance(250);
    // The login answer and the two messages of the first member. The second member brings the
    // count to 5, and the third, with the RECSTART, to 8.
    ASSERT_TRUE(client->waitForTexts(3));
    Clock::instance().advance(200);
    ASSERT_TRUE(client->waitForTexts(5));
    Clock::instance().advance(200);
    ASSERT_TRUE(client->waitForTexts(8));
    QStringList refs, roles;
    // Index 0 is the login answer, so member i has its MEETMESTART at 1 + 2i and its STATUS at 2 +
    // 2i.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client->texts[1 + 2 * i].section('|', 0, 0), QStringLiteral("MEETMESTART"));
        refs << client->texts[2 + 2 * i].section('|', 2, 2);
        roles << client->texts[2 + 2 * i].section('|', 8, 8);
        EXPECT_EQ(client->texts[2 + 2 * i].section('|', 6, 7), QStringLiteral("MEETMESTATUS|5"));
    }
    // Three members share two roles, so the list starts again and the third is LIS like the first.
    EXPECT_EQ(roles, (QStringList{"LIS", "MOD", "LIS"}));
    EXPECT_EQ(confFields(client->texts[7]), (QStringList{"STATUS", refs[0], "RECSTART", "5", ""}));
    // 2 s later the recording stops and they leave in joining order, 300 ms apart.
    Clock::instance().advance(1990);
    // 10 ms short of stayMs, counted from the last joining; the recording and all three members
    // must still be there.
    pump(50);
    EXPECT_EQ(client->texts.size(), 8);
    Clock::instance().advance(10);
    ASSERT_TRUE(client->waitForTexts(10));
    EXPECT_EQ(confFields(client->texts[8]), (QStringList{"STATUS", refs[0], "RECSTOP", "5", ""}));
    EXPECT_EQ(confFields(client->texts[9]), (QStringList{"CALLEND", refs[0]}));
    // Two steps of leaveEveryMs, for the second and the third member.
    Clock::instance().advance(600);
    ASSERT_TRUE(client->waitForTexts(12));
    EXPECT_EQ(confFields(client->texts[10]), (QStringList{"CALLEND", refs[1]}));
    EXPECT_EQ(confFields(client->texts[11]), (QStringList{"CALLEND", refs[2]}));
    EXPECT_TRUE(sim.server().conferenceIds().isEmpty());

    QString error;
    // A conference without an id and one with a negative number of members; both are refused with
    // an error text.
    for (const char *bad : {R"({"conferences": [{"account": "1", "members": 2}]})",
                            R"({"conferences": [{"id": "5", "account": "1", "members": -2}]})"}) {
        error.clear();
        EXPECT_FALSE(CtiScenario::fromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}
