// Packets from outside: unscrambling any bytes must neither crash nor read outside them, and any text
// must survive a scramble and unscramble unchanged.
#include "util/AppConfig.h"
#include "util/Blender.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fixed keys, so that a finding replays.
    AppConfig c =
        AppConfig::generate(QStringLiteral("127.0.0.1"), 7399, QStringLiteral("http://127.0.0.1:1"));
    c.cipherKey = QStringLiteral("Qm7#vT2pL9xW4kR8nB1cY6hF3jD5sG0aZ-eU+iO*oP.tN/wM%bV&yX(r");
    c.xorKey = QStringLiteral("kP3@rT9!mW2$zQ7^xL5&cV8*bN1(jH4)gF6-dS0_aE+yU=iO?pR<tY>eW[qZ]uI{oA}sD|fGh");
    c.keyOffsets = {0, 3, 1, 2, 3, 0};
    c.fillerOffsets = {2, 1, 0, 3, 1, 2};
    Blender::configure(c);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the packet.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto plain = Blender::unblendBytes(bytes.constData(), bytes.size())) {
        if (plain->size() >= bytes.size())
            std::abort();
    }
    Blender::extractSize(bytes);

    const QString text = QString::fromLatin1(bytes);
    const auto packet = Blender::blend(text);
    if (!packet || Blender::unblend(*packet) != text || Blender::extractSize(*packet) != packet->size())
        std::abort();
    return 0;
}
