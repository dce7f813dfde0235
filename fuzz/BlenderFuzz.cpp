// Packets from outside: unscrambling any bytes must neither crash nor read outside them, and any text
// must survive a scramble and unscramble unchanged.
#include "FuzzSupport.h"
#include "util/Blender.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The keys the seed packets were written with (fuzz_seeds), so that they unblend.
    fuzz::initialize();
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
