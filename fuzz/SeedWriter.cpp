// Writes the seed inputs of the fuzz targets under the fixed configuration of FuzzSupport.h:
// fuzz_seeds <corpus folder>. Packets are scrambled afresh on every run, so rewrite all of them together.
#include "FuzzSupport.h"
#include "util/Blender.h"
#include "util/XMLBlend.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

QString g_root;

void put(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(g_root + QLatin1Char('/') + target);
    QFile file(g_root + QLatin1Char('/') + target + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray packet(const QString &text)
{
    return Blender::blend(text).value();
}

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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    fuzz::initialize();
    g_root = QString::fromLocal8Bit(argv[1]);

    // Blender: whole packets, an empty payload, a bare prefix.
    int n = 0;
    for (const char *message : kMessages)
        put(QStringLiteral("Blender"), QStringLiteral("packet-%1").arg(n++),
            packet(QString::fromUtf8(message)));
    put(QStringLiteral("Blender"), QStringLiteral("packet-empty"), Blender::blendBytes(QByteArray()).value());
    put(QStringLiteral("Blender"), QStringLiteral("prefix-only"),
        packet(QStringLiteral("BEAT|1|2")).left(14));

    // Framing: first byte the arrival size, then the stream.
    QByteArray stream;
    for (const char *message : kMessages)
        stream += packet(QString::fromUtf8(message));
    put(QStringLiteral("Framing"), QStringLiteral("stream-whole"), QByteArray(1, '\0') + stream);
    put(QStringLiteral("Framing"), QStringLiteral("stream-bytewise"), QByteArray(1, '\1') + stream.left(200));
    put(QStringLiteral("Framing"), QStringLiteral("stream-pieces-7"), QByteArray(1, '\7') + stream);
    // A damaged packet between two good ones; a prefix announcing more than ever comes.
    QByteArray damaged = packet(QStringLiteral("STATUS|1|2|3|4|5|HOLD_ON||"));
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
    put(QStringLiteral("Framing"), QStringLiteral("stream-damaged"),
        QByteArray(1, '\0') + packet(QStringLiteral("BEAT|1|2")) + damaged +
            packet(QStringLiteral("EXIT|bye")));
    put(QStringLiteral("Framing"), QStringLiteral("stream-truncated"),
        QByteArray(1, char(40)) + packet(QStringLiteral("LOGOUT|1|5550100|PASS|")).chopped(5));

    // Xml.
    n = 0;
    for (const char *document : kDocuments)
        put(QStringLiteral("Xml"), QStringLiteral("doc-%1.xml").arg(n++), QByteArray(document));

    // Settings: first byte even for the file as it is, odd for the rest enciphered by the target.
    QFile golden(QStringLiteral(ZDRVX_SOURCE_DIR "/tests/fixtures/settings/golden.xml"));
    if (!golden.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray document = golden.readAll();
    put(QStringLiteral("Xml"), QStringLiteral("settings.xml"), document);
    put(QStringLiteral("Settings"), QStringLiteral("plain.xml"), QByteArray(1, '\0') + document);
    put(QStringLiteral("Settings"), QStringLiteral("enciphered-by-target"), QByteArray(1, '\1') + document);
    put(QStringLiteral("Settings"), QStringLiteral("enciphered-file"),
        QByteArray(1, '\0') +
            XMLBlend::encrypt(QString::fromUtf8(document), AppConfig::current().lockKey)->toLatin1());
    put(QStringLiteral("Settings"), QStringLiteral("minimal.xml"),
        QByteArray(1, '\0') +
            "<data><accounts><account username=\"1\" password=\"p\" isSelected=\"true\"/></accounts></data>");
    put(QStringLiteral("Settings"), QStringLiteral("not-base64"), QByteArray(1, '\0') + "AAAA*&==");
    std::printf("seeds written under %s\n", argv[1]);
    return 0;
}
