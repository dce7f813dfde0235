/*
 * Packs a text into a scrambled packet and unpacks it again. The payload is padded, encrypted with
 * Blowfish block by block and XORed with a second key, then placed behind masked 16-bit header
 * fields with random bytes in the gaps; unpacking reads the fields, checks them against the packet
 * size and undoes the steps in reverse. All of it shares one lazily built state holding the
 * ciphers, the XOR key, the offset tables and the random generator. The public packing and
 * unpacking methods fetch that state first, because the low-level helpers use it without checking
 * that it exists.
 */
#include "util/Blender.h"

#include "util/AppConfig.h"

#include <QRandomGenerator>

#include <cryptopp/blowfish.h>
#include <cryptopp/modes.h>

#include <cstring>
#include <random>

// Everything derived from one configuration, replaced as a whole so that keys and tables always
// belong together. The ciphers may be used only when ready is true; before that they may have no
// key.
struct Blender::Statics {
    bool ready = false;
    QByteArray crushKey;
    std::array<int, 6> keyOffsets{};
    std::array<int, 6> rndOffsets{};
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption encryption;
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption decryption;
    // Masks and filler hide nothing secret, so a fast general-purpose generator serves.
    std::mt19937 random{QRandomGenerator::system()->generate()};
};

std::unique_ptr<Blender::Statics> Blender::s_statics;

namespace {

constexpr int BLOCK = 8;

// Keeps every offset inside a four-byte field and the two offsets of a field apart, so exactly two
// positions remain for the high and low byte of the value.
bool validTables(const std::array<int, 6> &keys, const std::array<int, 6> &fillers)
{
    for (int f = 0; f < 6; ++f) {
        if (keys[f] < 0 || keys[f] > 3 || fillers[f] < 0 || fillers[f] > 3 || keys[f] == fillers[f])
            return false;
    }
    return true;
}

} // namespace

// Always returns an object, never null. With unusable keys or tables ready stays false, and
// callers test that flag instead of handling an error here.
std::unique_ptr<Blender::Statics> Blender::makeStatics(const AppConfig &config)
{
    auto s = std::make_unique<Blender::Statics>();
    const QByteArray cipherKey = config.cipherKey.toLatin1();
    s->crushKey = config.xorKey.toLatin1();
    s->keyOffsets = config.keyOffsets;
    s->rndOffsets = config.fillerOffsets;
    // Lengths are compared after the conversion to Latin-1, since the ciphers and the XOR walk
    // work on these bytes.
    if (cipherKey.size() != AppConfig::CIPHER_KEY_LENGTH || s->crushKey.size() != AppConfig::XOR_KEY_LENGTH ||
        !validTables(s->keyOffsets, s->rndOffsets))
        return s;
    try {
        const auto *key = reinterpret_cast<const CryptoPP::byte *>(cipherKey.constData());
        s->encryption.SetKey(key, cipherKey.size());
        s->decryption.SetKey(key, cipherKey.size());
        s->ready = true;
    } catch (const CryptoPP::Exception &) {
        s->ready = false;
    }
    return s;
}

Blender::Statics *Blender::initStatics()
{
    // An unready state is kept as well, so setting a good configuration later has no effect here
    // until reloadConfig or configure is called.
    if (!s_statics)
        s_statics = makeStatics(AppConfig::current());
    return s_statics.get();
}

void Blender::reloadConfig()
{
    // Nothing is rebuilt now; the next use reads AppConfig::current(), so the new configuration
    // must be in place by then.
    s_statics.reset();
}

void Blender::configure(const AppConfig &config)
{
    // Takes effect at once and leaves AppConfig::current() unchanged. A later reloadConfig
    // therefore goes back to the process-wide values.
    s_statics = makeStatics(config);
}

bool Blender::isReady()
{
    return initStatics()->ready;
}

int Blender::getRandomInt(int n)
{
    // floor(n * r) with r = x / 2^32 uniform in [0, 1).
    return static_cast<int>((quint64(s_statics->random()) * quint64(n)) >> 32);
}

std::optional<QByteArray> Blender::blend(const QString &text)
{
    // toLatin1 writes "?" for every character outside ISO-8859-1.
    return blendBytes(text.toLatin1());
}

std::optional<QString> Blender::unblend(const QByteArray &packet)
{
    return unblend(packet.constData(), packet.size());
}

std::optional<QString> Blender::unblend(const char *packet, qsizetype size)
{
    const auto bytes = unblendBytes(packet, size);
    if (!bytes)
        return std::nullopt;
    return QString::fromLatin1(*bytes);
}

std::optional<QByteArray> Blender::blendBytes(const QByteArray &bytes)
{
    Statics *s = initStatics();
    if (!s->ready)
        return std::nullopt;

    // Rounds up to the next multiple of 8, always adding at least one byte: 5 bytes become 8, and
    // 8 become 16. An empty input becomes one full block of padding.
    const int length = ((static_cast<int>(bytes.size()) / BLOCK) + 1) * BLOCK;
    // The header block starts at 13 to 16 and the data 0 to 3 bytes after its three fields, so
    // positions vary between packets and the receiver must take them from the fields.
    const int hdrLoc = INIT_READ_SIZE + getRandomInt(4);
    const int dataLoc = hdrLoc + 3 * CHOP16_SIZE + getRandomInt(4);
    // Adds 1 to 8 trailing bytes to make the total a multiple of 8. With data at 25 and length 8
    // the end is 33, so 7 are added and the total is 40; an end of 40 gets 8 more.
    const int total = dataLoc + length + (BLOCK - ((dataLoc + length) % BLOCK));
    if (total > 0xFFFF)
        return std::nullopt; // a 16-bit header cannot describe it

    // PKCS#5: 1..8 bytes of value n, so that a whole block of padding follows an exact multiple.
    QByteArray cipherText(length, Qt::Uninitialized);
    std::memcpy(cipherText.data(), bytes.constData(), bytes.size());
    std::memset(cipherText.data() + bytes.size(), length - int(bytes.size()), length - bytes.size());
    auto *block = reinterpret_cast<CryptoPP::byte *>(cipherText.data());
    // Encrypts in place. The length is a whole number of blocks, which ECB mode needs.
    s->encryption.ProcessData(block, block, length);

    QByteArray packet(total, Qt::Uninitialized);
    char *p = packet.data();
    // The XOR key's starting index is drawn anew for each packet and travels in the header, so the
    // receiver can start at the same byte.
    const int keyStart = getRandomInt(static_cast<int>(s->crushKey.size()));
    __chop16(p, 1, PKT_VERSION, VERSION);
    __chop16(p, 5, PKT_FULL_SIZE, total);
    __chop16(p, 9, PKT_HDR_LOC, hdrLoc);
    __chop16(p, hdrLoc, HDR_DATA_SIZE, length);
    __chop16(p, hdrLoc + 4, HDR_DATA_LOC, dataLoc);
    __chop16(p, hdrLoc + 8, HDR_KEY_START, keyStart);
    __crushData(cipherText, p, dataLoc, keyStart);
    // Byte 0 lies before the first field and carries no information. Together with the three
    // ranges below it fills what the fields and data left unwritten in the uninitialized buffer.
    p[0] = static_cast<char>(getRandomInt(256));
    __junkRange(p, INIT_READ_SIZE, hdrLoc);
    __junkRange(p, hdrLoc + 3 * CHOP16_SIZE, dataLoc);
    __junkRange(p, dataLoc + length, total);
    return packet;
}

std::optional<QByteArray> Blender::unblendBytes(const QByteArray &packet)
{
    return unblendBytes(packet.constData(), packet.size());
}

std::optional<QByteArray> Blender::unblendBytes(const char *packet, qsizetype size)
{
    Statics *s = initStatics();
    if (!s->ready || !packet || size < INIT_READ_SIZE)
        return std::nullopt;

    // The version and the total size are not checked: the server's packets are taken as they come.
    const int hdrLoc = __unchop16(packet, 9, PKT_HDR_LOC);
    // The location is a 16-bit number from the packet, so it must be checked before the three
    // fields there are read.
    if (hdrLoc + 3 * CHOP16_SIZE > size)
        return std::nullopt;
    const int length = __unchop16(packet, hdrLoc, HDR_DATA_SIZE);
    const int dataLoc = __unchop16(packet, hdrLoc + 4, HDR_DATA_LOC);
    const int keyStart = __unchop16(packet, hdrLoc + 8, HDR_KEY_START);
    // A zero length would leave no last byte to read the padding from, a partial block cannot be
    // decrypted, and a start index past the key would read outside it. The sum of two 16-bit
    // values cannot overflow an int.
    if (length == 0 || length % BLOCK != 0 || dataLoc + length > size || keyStart >= s->crushKey.size())
        return std::nullopt;

    QByteArray cipherText(length, Qt::Uninitialized);
    __uncrushData(packet, dataLoc, length, keyStart, cipherText.data());

    auto *block = reinterpret_cast<CryptoPP::byte *>(cipherText.data());
    s->decryption.ProcessData(block, block, length);
    // The last byte tells how many padding bytes there are, 1 to 8, and each of them must hold
    // that same number. A packet made from empty input is all padding and yields an empty array,
    // not a failure.
    const int pad = static_cast<unsigned char>(cipherText[length - 1]);
    if (pad < 1 || pad > BLOCK)
        return std::nullopt;
    for (int i = length - pad; i < length; ++i) {
        if (static_cast<unsigned char>(cipherText[i]) != pad)
            return std::nullopt; // bad padding: wrong key or a damaged packet
    }
    cipherText.truncate(length - pad);
    return cipherText;
}

int Blender::extractSize(const QByteArray &bytes)
{
    return extractSize(bytes.constData(), bytes.size());
}

int Blender::extractSize(const char *bytes, qsizetype size)
{
    Statics *s = initStatics();
    // Exactly 13 bytes also give -1, so a caller holding just the prefix must pass a larger
    // buffer, as BlendSocket does. It counts -1 as a size out of range and drops the packet.
    if (!s->ready || !bytes || size <= INIT_READ_SIZE)
        return -1;
    return __unchop16(bytes, 5, PKT_FULL_SIZE);
}

// Writes a 16-bit value into four bytes: the mask, a random filler and the two value bytes XORed
// with the mask, high byte first. With the mask at 0, filler at 2, mask 0xFF and value 0x1234, the
// bytes are FF, ED, filler, CB.
void Blender::__chop16(char *packet, int pos, int field, int value)
{
    const int mask = getRandomInt(256);
    const int keyAt = s_statics->keyOffsets[field];
    const int rndAt = s_statics->rndOffsets[field];
    bool high = true;
    for (int i = 0; i < CHOP16_SIZE; ++i) {
        int byte;
        if (i == keyAt) {
            byte = mask;
        } else if (i == rndAt) {
            byte = getRandomInt(256);
        } else {
            byte = mask ^ (high ? (value >> 8) & 0xFF : value & 0xFF);
            high = false;
        }
        packet[pos + i] = static_cast<char>(byte);
    }
}

int Blender::__unchop16(const char *packet, int pos, int field)
{
    const int keyAt = s_statics->keyOffsets[field];
    const int rndAt = s_statics->rndOffsets[field];
    // Bytes are read as unsigned; a negative char would spread its sign bits over the value.
    const auto at = [&](int i) { return static_cast<unsigned char>(packet[pos + i]); };
    const int mask = at(keyAt);
    int value = 0;
    for (int i = 0; i < CHOP16_SIZE; ++i) {
        // Skips mask and filler and shifts in the other two in order. From FF, ED, filler, CB the
        // value grows from 0x12 to 0x1234.
        if (i != keyAt && i != rndAt)
            value = (value << 8) | (at(i) ^ mask);
    }
    return value;
}

void Blender::__crushData(const QByteArray &cipherText, char *packet, int dataLoc, int keyStart)
{
    const char *key = s_statics->crushKey.constData();
    const int last = static_cast<int>(s_statics->crushKey.size()) - 1;
    int k = keyStart;
    for (qsizetype i = 0; i < cipherText.size(); ++i) {
        packet[dataLoc + i] = static_cast<char>(cipherText[i] ^ key[k]);
        // The key is walked backwards and wraps from index 0 to the last one: a start of 1 uses 1,
        // 0, 72, 71 and so on.
        k = k == 0 ? last : k - 1;
    }
}

// XOR undoes itself, so this must step through the key exactly as __crushData does; a change to
// one walk has to be made in the other.
void Blender::__uncrushData(const char *packet, int dataLoc, int size, int keyStart, char *out)
{
    const char *key = s_statics->crushKey.constData();
    const int last = static_cast<int>(s_statics->crushKey.size()) - 1;
    int k = keyStart;
    for (int i = 0; i < size; ++i) {
        out[i] = static_cast<char>(packet[dataLoc + i] ^ key[k]);
        k = k == 0 ? last : k - 1;
    }
}

// The end is exclusive, so an empty gap, as when the random shift was 0, writes nothing.
void Blender::__junkRange(char *packet, int from, int to)
{
    for (int i = from; i < to; ++i)
        packet[i] = static_cast<char>(getRandomInt(256));
}
