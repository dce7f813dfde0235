// Writes the seed inputs of the fuzz targets under the fixed configuration of FuzzSupport.h:
// fuzz_seeds <corpus folder>. Packets are scrambled afresh on every run, so rewrite all of them together.
#include "ControllerSteps.h"
#include "FuzzSupport.h"
#include "util/Blender.h"
#include "util/XMLBlend.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// Builds the fuzz seeds in memory and writes each to <g_root>/<target>/<name>. main() sets the
// configuration, then g_root, and passes finished bytes to put(). Wire messages go through
// packet(), controller scenarios are spelled out byte by byte with Steps, and web answers and
// settings are XML behind a selector byte that the target strips off. g_root is the one piece of
// shared state and has to be set before the first put(), since an empty root would turn the path
// into "/Blender/..." at the top of the file system.
QString g_root;

// Opening with WriteOnly truncates, so a second run replaces seeds of the same name, while files
// whose names are no longer written stay in the folder. A failed open or a short write ends the
// whole program with status 1, so callers have no result to check.
void put(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(g_root + QLatin1Char('/') + target);
    QFile file(g_root + QLatin1Char('/') + target + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// value() relies on the blending having succeeded; there is no fallback for a message that cannot
// be blended.
QByteArray packet(const QString &text)
{
    return Blender::blend(text).value();
}

// Used twice: each message becomes a Blender seed of its own, and all of them joined make the
// Framing stream. The position gives the file number (packet-0 is the BEAT), so inserting a
// message in the middle renumbers the later files. The text is read as UTF-8, which the ü relies
// on.
const char *const kMessages[] = {
    "BEAT|1001|12/26/2026 00:15:48",
    "LOGIN|1|5550100|PASS|2|5|0|1|30",
    "CALLSTART|5557777|88121|10.0.0.9|4|J1|Jürgen Office|D-1",
    "STATUS|5557777|88121|10.0.0.9|4|J1|CONNECT||",
    "CALLEND|5557777|88121|10.0.0.9|4|J1",
    "MESSAGE|Hello <b>there</b>",
};

const char *const kDocuments[] = {
    // A web answer: attributes, repeated children, a dash in a name.
    "<?xml version=\"1.0\"?>\n<result status=\"ok\"><msg id=\"1\" "
    "new=\"true\"><from-number>5557777</from-number>"
    "<length>12</length></msg><msg "
    "id=\"2\"><from-number>5557778</from-number></msg><count>2</count></result>",
    // Text split by a comment and CDATA, an attribute that shares a child's name.
    "<a name=\"x\"><name>y</name>one<!-- c --> two <![CDATA[<three>]]></a>",
    // Nested twelve deep.
    "<l><l><l><l><l><l><l><l><l><l><l><l>deep</l></l></l></l></l></l></l></l></l></l></l></l>",
    // Entities and a character reference.
    "<e v=\"&amp;&lt;&gt;&quot;&apos;&#x41;\">&amp;&#169;</e>",
};

// Inputs of the controller target, written step by step in its input language (ControllerSteps.h).
class Steps {
public:
    // One input byte; only the low eight bits survive, so values have to lie within 0 to 255.
    Steps &choice(int value)
    {
        _bytes.append(char(value));
        return *this;
    }
    // A length byte followed by the bytes themselves: "desk" becomes 4, 'd', 'e', 's', 'k', and an
    // empty text is a single 0. The length has to fit in one byte, so a text may hold at most 255
    // bytes, counted in UTF-8 rather than in characters.
    Steps &text(const QByteArray &value)
    {
        _bytes.append(char(value.size()));
        _bytes.append(value);
        return *this;
    }
    // A word of the list, or a text when it is none of them.
    template <size_t N> Steps &word(const char *const (&words)[N], const char *value)
    {
        // A listed word is stored as its index, not its spelling, so reordering or extending a
        // list in ControllerSteps.h changes what seeds already written mean. The index N, one past
        // the end, announces a free text: with a list of four words, an unlisted "abc" becomes 4,
        // 3, 'a', 'b', 'c'.
        for (size_t i = 0; i < N; ++i) {
            if (std::strcmp(words[i], value) == 0)
                return choice(int(i));
        }
        return choice(int(N)).text(value);
    }
    Steps &ref(int i) { return choice(i); }
    // The fields shared by the call steps, in the order they are read. With both numbers in the
    // list this is six bytes; an unlisted number adds its length byte and text. Steps that carry
    // more append it after this.
    Steps &call(fuzz::steps::Step step, int ref, const char *jnx = "1001")
    {
        return choice(step)
            .word(fuzz::steps::NUMBERS, "5557777")
            .ref(ref)
            .choice(0)
            .choice(1)
            .word(fuzz::steps::NUMBERS, jnx);
    }
    // The last text is derived from the reference, so starting reference 1 twice gives "D-1" both
    // times and the two starts differ only in the name.
    Steps &start(fuzz::steps::Step step, int ref, const char *jnx, const QByteArray &name)
    {
        return call(step, ref, jnx).text(name).text("D-" + QByteArray::number(ref));
    }
    // The default of -1 means no conference, while 0 is already a valid one. After the status
    // word, conference 1 gives the bytes 1, 1 and no conference gives 0 and then the text "desk";
    // both forms end with the same number text.
    Steps &status(int ref, const char *jnx, const char *status, int conference = -1)
    {
        call(fuzz::steps::Status, ref, jnx).word(fuzz::steps::STATUSES, status);
        if (conference >= 0)
            choice(1).choice(conference);
        else
            choice(0).text("desk");
        return text("5550100");
    }
    // The five counts are written for refused results as well, so the step has the same layout
    // whatever the result. Leaving them out would make the following steps be read as counts.
    Steps &login(fuzz::steps::Step step, const char *number, const char *result)
    {
        choice(step).text("7").word(fuzz::steps::NUMBERS, number).word(fuzz::steps::RESULTS, result);
        for (const char *count : {"2", "5", "0", "1", "30"})
            text(count);
        return *this;
    }
    // Logs in 1001 with Login and 1002 with Login1. Scenarios repeat it after a lost link or
    // refused logins, before they go on with new calls.
    Steps &loginsPass()
    {
        return login(fuzz::steps::Login, "1001", "PASS").login(fuzz::steps::Login1, "1002", "PASS");
    }
    // Writes only the step and the kind. The caller has to append exactly the fields that kind
    // takes: ConfAction is followed by an action word and a choice, LoginsUpdate by nothing. One
    // field too few or too many shifts the meaning of all later bytes.
    Steps &request(fuzz::steps::RequestKind kind) { return choice(fuzz::steps::Request).choice(kind); }
    const QByteArray &bytes() const { return _bytes; }

private:
    // bytes() returns a reference to this member. The scenarios call it on a temporary Steps,
    // which lives until the surrounding put() has returned; storing the reference for later would
    // leave it dangling.
    QByteArray _bytes;
};

// Each put() is one independent scenario. Within it the reference ties the steps of a call
// together: call-logged uses 1 for the start, both statuses and the end. call() assumes account
// 1001, so a call started on 1002 has to name it again when it ends, as the fax with reference 3
// does.
void controllerSeeds()
{
    using namespace fuzz::steps;
    const QString target = QStringLiteral("Controller");
    // Logins, then a call answered, ended and given its end status.
    put(target, QStringLiteral("call-logged"),
        Steps()
            .loginsPass()
            .start(CallStart, 1, "1001", "J\xc3\xbcrgen Office")
            .status(1, "1001", "CALLING")
            .status(1, "1001", "CONNECT")
            .choice(Advance)
            .choice(20)
            .call(CallEnd, 1)
            .call(CallEndStatus, 1)
            .text("Transferred")
            .bytes());
    // Callers into a Meet-Me conference, recording, one leaving.
    put(target, QStringLiteral("meetme"),
        Steps()
            .loginsPass()
            .start(MeetMeStart, 2, "1001", "Ann")
            .start(MeetMeStart, 3, "1001", "Bob")
            .status(2, "1001", "MEETMESTATUS", 1)
            .status(3, "1001", "MEETMESTATUS", 1)
            .status(2, "1001", "RECSTART", 1)
            .request(ConfAction)
            .word(ACTIONS, "HANGUP")
            .choice(0)
            .call(CallEnd, 2)
            .bytes());
    // A loss with live calls and a conference, the reconnect, and calls on the new link.
    put(target, QStringLiteral("loss-with-calls"),
        Steps()
            .loginsPass()
            .start(CallStart, 1, "1001", "Ann")
            .start(OutboundStart, 4, "1002", "Out")
            .start(MeetMeStart, 5, "1002", "Cee")
            .status(5, "1002", "MEETMESTATUS", 2)
            .start(CallStart, 6, "5550000", "Unknown account")
            .choice(Loss)
            .choice(Advance)
            .choice(12)
            .loginsPass()
            .start(CallStart, 7, "1001", "After")
            .bytes());
    // The same reference number started twice, then the link lost.
    put(target, QStringLiteral("repeated-start-then-loss"),
        Steps()
            .loginsPass()
            .start(CallStart, 1, "1001", "First")
            .start(CallStart, 1, "1001", "Again")
            .choice(Loss)
            .bytes());
    // Refused logins: a wrong password, a failure, no primary login.
    put(target, QStringLiteral("logins-refused"),
        Steps()
            .login(Login, "1001", "BADPW")
            .login(Login, "1001", "FAIL")
            .login(Login, "1002", "NO PRIMARY LOGIN")
            .login(Login1, "1002", "FAIL")
            .loginsPass()
            .bytes());
    // The server refuses a command for a live call.
    put(target, QStringLiteral("nak"),
        Steps()
            .loginsPass()
            .start(CallStart, 3, "1002", "Nak")
            .choice(Nak)
            .choice(1)
            .text("ERR")
            .word(NUMBERS, "1002")
            .choice(1)
            .ref(3)
            .text("refused")
            .choice(Nak)
            .choice(1)
            .text("ERR")
            .word(NUMBERS, "1002")
            .choice(0)
            .text("short")
            .bytes());
    // Make-a-call answers, notices, update offers.
    put(target, QStringLiteral("answers-and-notices"),
        Steps()
            .loginsPass()
            .choice(MakeACallResult)
            .text("send1")
            .word(ANSWERS, "Accepted")
            .text("")
            .choice(MakeACallResult)
            .text("send1")
            .word(ANSWERS, "Error: busy")
            .text("&result=x")
            .choice(Message)
            .choice(0)
            .text("Maintenance at <b>noon</b>")
            .choice(Message)
            .choice(1)
            .text("notice?id=1")
            .choice(Other)
            .word(OTHER_TYPES, "UPDATE")
            .choice(1)
            .text("2.0")
            .choice(Other)
            .word(OTHER_TYPES, "FORCEUPDATE")
            .choice(1)
            .text("2.1")
            .bytes());
    // The user's requests while calls are live.
    put(target, QStringLiteral("requests"),
        Steps()
            .loginsPass()
            .start(CallStart, 1, "1001", "Ann")
            .request(CallAction)
            .choice(1)
            .word(ACTIONS, "ANSWER")
            .choice(0)
            .request(CallAction)
            .choice(0)
            .word(ACTIONS, "HOLD")
            .choice(0)
            .request(MakeACall)
            .choice(0)
            .text("1001")
            .text("555-CALL")
            .text("")
            .request(ChangeAccount)
            .choice(1)
            .choice(1)
            .request(ChangeAccount)
            .choice(0)
            .text("x")
            .request(LoginsUpdate)
            .request(ReactivateHidden)
            .loginsPass()
            .bytes());
    // Faxes in and out.
    put(target, QStringLiteral("faxes"),
        Steps()
            .loginsPass()
            .start(FaxOutStart, 2, "1001", "Fax out")
            .start(CallStart, 3, "1002", "Fax in")
            .start(FaxStart, 3, "1002", "Fax in")
            .call(FaxEnd, 3, "1002")
            .text("2 pages")
            .call(CallEnd, 2)
            .bytes());
    // Control characters in a caller's name reach the call log.
    put(target, QStringLiteral("control-characters"),
        Steps()
            .loginsPass()
            .start(CallStart, 1, "1001", "A\x01B\x0b\x1f\xef\xbf\xbe")
            .call(CallEnd, 1)
            .bytes());
    // Calls through a minute (their beats) and the server's EXIT while one is live.
    put(target, QStringLiteral("beats-then-exit"),
        Steps()
            .loginsPass()
            .start(CallStart, 1, "1001", "Long")
            .choice(Advance)
            .choice(255)
            .choice(Internet)
            .choice(Advance)
            .choice(40)
            .choice(Exit)
            .text("bye")
            .call(CallEnd, 1)
            .bytes());
}

// Web answers: first byte even for a password check (2: with an error status), odd for a mailbox list.
void webAnswerSeeds()
{
    const QString target = QStringLiteral("WebAnswer");
    // The selector is a QByteArray of its own because a NUL at the start of a string literal would
    // end the text right there.
    put(target, QStringLiteral("check-pass"),
        QByteArray(1, '\0') + "<?xml version=\"1.0\"?><root><result>PASS</result></root>");
    put(target, QStringLiteral("check-badpw"), QByteArray(1, '\0') + "<root><result>BADPW</result></root>");
    put(target, QStringLiteral("check-attribute"), QByteArray(1, '\0') + "<root result=\"PASS\"/>");
    // The body reads PASS but does not parse as XML, so the target expects an empty result and an
    // account that is not validated.
    put(target, QStringLiteral("check-not-xml"), QByteArray(1, '\0') + "PASS");
    // Bit 1 makes the target serve this with status 500. The PASS inside must then count for
    // nothing, and no status action may run.
    put(target, QStringLiteral("check-http-error"),
        QByteArray(1, '\2') + "<root><result>PASS</result></root>");
    // Values are in the coded form of the list: 12%2F26%2F26+09%3A15%3A00AM stands for 12/26/26
    // 09:15:00AM. The @ words are filled in by item(), and no value put in contains one of them,
    // so the order of the replacements does not matter.
    const QByteArray message =
        "<message><domainid>@id</domainid><msgtype>@type</msgtype><context>@context</context><new>1</new>"
        "<deleted></deleted><msgsource>5557777</msgsource><cnam>J%C3%BCrgen+Office</cnam>"
        "<called_dnis>1001</called_dnis><msgdate>@date</msgdate><msgsize>0%3A42</msgsize>"
        "<msgtext>Hi%20there</msgtext><vtt_content>.</vtt_content><mid>7</mid></message>";
    // replace() changes its object in place, hence the copy of the template. The lambda's deduced
    // return type is a value, so the result outlives that temporary copy.
    const auto item = [&](const char *id, const char *type, const char *context, const char *date) {
        return QByteArray(message)
            .replace("@id", id)
            .replace("@type", type)
            .replace("@context", context)
            .replace("@date", date);
    };
    const QByteArray info = "<msg_info><quota_usage>1024</quota_usage><quota_limit>4096</quota_limit>"
                            "<new_voicemails>1</new_voicemails><old_faxes>2</old_faxes></msg_info>";
    // The third date is a real one, as 2028 is a leap year, and 12:30:59AM lies just after
    // midnight. "not+a+date" is left out of the target's date checks, and the item with the empty
    // id is skipped before it is read.
    put(target, QStringLiteral("list-many.xml"),
        QByteArray(1, '\1') + "<?xml version=\"1.0\"?><mailbox><messages>" +
            item("11", "VOICEMAIL", "", "12%2F26%2F26+09%3A15%3A00AM") +
            item("12", "CALLREC", "VMCB", "01%2F02%2F27+12%3A00%3A00PM") +
            item("13", "CALLREC", "MEETME", "02%2F29%2F28+12%3A30%3A59AM") +
            item("14", "FAX", "WEBSCRIPT", "not+a+date") +
            item("", "SMS", "", "12%2F26%2F26+09%3A15%3A00AM") + "</messages>" + info + "</mailbox>");
    // A single message parses as a record, not a list, because lists arise only from repeated
    // names. This seed takes that path through FormatToArray.
    put(target, QStringLiteral("list-one.xml"),
        QByteArray(1, '\1') + "<mailbox><messages>" + item("21", "FAX", "", "07%2F04%2F26+11%3A59%3A59PM") +
            "</messages>" + info + "</mailbox>");
    // The hour a clock springs forward (America/New_York) and the hour repeated in autumn.
    put(target, QStringLiteral("list-zone-changes.xml"),
        QByteArray(1, '\1') + "<mailbox><messages>" +
            item("31", "VOICEMAIL", "", "03%2F10%2F13+02%3A30%3A00AM") +
            item("32", "VOICEMAIL", "", "11%2F03%2F13+01%3A30%3A00AM") + "</messages></mailbox>");
    // The empty messages element makes mailboxList() return before its loop, even though msg_info
    // is filled.
    put(target, QStringLiteral("list-empty.xml"),
        QByteArray(1, '\1') + "<mailbox><messages/>" + info + "</mailbox>");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // Has to come before the first packet and before lockKey is read, so that the seeds are made
    // under the configuration the targets set up with the same call.
    fuzz::initialize();
    g_root = QString::fromLocal8Bit(argv[1]);

    // Blender: whole packets, an empty payload, a bare prefix.
    int n = 0;
    for (const char *message : kMessages)
        put(QStringLiteral("Blender"), QStringLiteral("packet-%1").arg(n++),
            packet(QString::fromUtf8(message)));
    put(QStringLiteral("Blender"), QStringLiteral("packet-empty"), Blender::blendBytes(QByteArray()).value());
    // Cut from a real packet rather than written by hand; the 14 has to follow if the length of
    // the prefix ever changes.
    put(QStringLiteral("Blender"), QStringLiteral("prefix-only"),
        packet(QStringLiteral("BEAT|1|2")).left(14));

    // Framing: first byte the arrival size, then the stream.
    QByteArray stream;
    for (const char *message : kMessages)
        stream += packet(QString::fromUtf8(message));
    put(QStringLiteral("Framing"), QStringLiteral("stream-whole"), QByteArray(1, '\0') + stream);
    // Cut at 200 bytes, so the stream may stop in the middle of a packet.
    put(QStringLiteral("Framing"), QStringLiteral("stream-bytewise"), QByteArray(1, '\1') + stream.left(200));
    put(QStringLiteral("Framing"), QStringLiteral("stream-pieces-7"), QByteArray(1, '\7') + stream);
    // A damaged packet between two good ones; a prefix announcing more than ever comes.
    QByteArray damaged = packet(QStringLiteral("STATUS|1|2|3|4|5|HOLD_ON||"));
    // XOR with a nonzero value is sure to change the byte, and the length stays the same. The
    // prefix therefore still fits, and the EXIT packet starts where it is expected.
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
    put(QStringLiteral("Framing"), QStringLiteral("stream-damaged"),
        QByteArray(1, '\0') + packet(QStringLiteral("BEAT|1|2")) + damaged +
            packet(QStringLiteral("EXIT|bye")));
    // Five bytes are missing at the end, so the prefix announces more than arrives.
    put(QStringLiteral("Framing"), QStringLiteral("stream-truncated"),
        QByteArray(1, char(40)) + packet(QStringLiteral("LOGOUT|1|5550100|PASS|")).chopped(5));

    // Xml.
    n = 0;
    for (const char *document : kDocuments)
        put(QStringLiteral("Xml"), QStringLiteral("doc-%1.xml").arg(n++), QByteArray(document));

    // Settings: first byte even for the file as it is, odd for the rest enciphered by the target.
    QFile golden(QStringLiteral(ZDRVX_SOURCE_DIR "/tests/fixtures/settings/golden.xml"));
    // The path is fixed at build time, so the source tree has to be present when the tool runs. On
    // failure the Blender, Framing and earlier Xml seeds remain, but nothing after this point is
    // written.
    if (!golden.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray document = golden.readAll();
    // No selector byte here: the Xml target parses its whole input as the document.
    put(QStringLiteral("Xml"), QStringLiteral("settings.xml"), document);
    put(QStringLiteral("Settings"), QStringLiteral("plain.xml"), QByteArray(1, '\0') + document);
    put(QStringLiteral("Settings"), QStringLiteral("enciphered-by-target"), QByteArray(1, '\1') + document);
    // Already enciphered, so the selector is even; an odd one would make the target encipher it a
    // second time.
    put(QStringLiteral("Settings"), QStringLiteral("enciphered-file"),
        QByteArray(1, '\0') +
            XMLBlend::encrypt(QString::fromUtf8(document), AppConfig::current().lockKey)->toLatin1());
    put(QStringLiteral("Settings"), QStringLiteral("minimal.xml"),
        QByteArray(1, '\0') +
            "<data><accounts><account username=\"1\" password=\"p\" isSelected=\"true\"/></accounts></data>");
    // '*' and '&' lie outside the Base64 alphabet, and the even selector puts the text into the
    // file unchanged.
    put(QStringLiteral("Settings"), QStringLiteral("not-base64"), QByteArray(1, '\0') + "AAAA*&==");
    // These two blend no packets, so unlike the Blender and Framing seeds their bytes are the same
    // on each run.
    controllerSeeds();
    webAnswerSeeds();
    std::printf("seeds written under %s\n", argv[1]);
    return 0;
}
