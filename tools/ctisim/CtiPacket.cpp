/*
 * Reads and writes the scrambled 16-bit header fields of a packet, cuts packets out of a byte
 * stream and builds broken ones. Both directions take the byte positions from the same AppConfig
 * offsets, so a field written here reads back unchanged. The broken packets start from a
 * well-formed one made by Blender, and single fields or bytes of it are then replaced.
 */
#include "ctisim/CtiPacket.h"

#include "util/Blender.h"

#include <QRandomGenerator>

#include <cryptopp/blowfish.h>
#include <cryptopp/modes.h>

namespace CtiPacket {

// Of the four bytes, one is the XOR mask and one is filler; the other two hold the value, high
// byte first. With key 0 and filler 2, the bytes 5A 5B 77 78 give 01 and 22, so 0x0122 or 290.
int readField(const QByteArray &packet, int pos, int field, const AppConfig &config)
{
    const int key = config.keyOffsets[field];
    const int filler = config.fillerOffsets[field];
    const auto mask = quint8(packet[pos + key]);
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == key || i == filler)
            continue;
        value = (value << 8) | (quint8(packet[pos + i]) ^ mask);
    }
    return value;
}

void writeField(QByteArray &packet, int pos, int field, int value, const AppConfig &config)
{
    auto *rng = QRandomGenerator::global();
    const int key = config.keyOffsets[field];
    const int filler = config.fillerOffsets[field];
    // A new mask and filler are drawn on each call, so the same value seldom gives the same four
    // bytes.
    const auto mask = quint8(rng->bounded(256));
    // Goes from 8 to 0 over the two value bytes, high byte first; bits above the lower 16 are
    // lost.
    int shift = 8;
    for (int i = 0; i < 4; ++i) {
        if (i == key)
            packet[pos + i] = char(mask);
        else if (i == filler)
            packet[pos + i] = char(rng->bounded(256));
        else {
            packet[pos + i] = char(mask ^ ((value >> shift) & 0xFF));
            shift -= 8;
        }
    }
}

std::optional<Corrupt> corruptFromName(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("length"))
        return Corrupt::BadLength;
    if (n == QLatin1String("padding"))
        return Corrupt::BadPadding;
    if (n == QLatin1String("oversize"))
        return Corrupt::Oversize;
    if (n == QLatin1String("undersize"))
        return Corrupt::Undersize;
    return std::nullopt;
}

std::optional<QByteArray> corrupt(Corrupt kind, const AppConfig &config)
{
    std::optional<QByteArray> made = Blender::blend(QStringLiteral("MESSAGE|corrupt|"));
    if (!made)
        return std::nullopt;
    QByteArray packet = *made;
    const int headerLoc = readField(packet, 9, HeaderLoc, config);
    switch (kind) {
    case Corrupt::BadLength: {
        const int size = readField(packet, headerLoc, DataSize, config);
        // One byte less than whole blocks, for example 23 instead of 24.
        writeField(packet, headerLoc, DataSize, size - 1, config);
        return packet;
    }
    case Corrupt::BadPadding: {
        // One block that ends in a zero byte, which no padding allows, enciphered without padding.
        const int dataLoc = readField(packet, headerLoc + 4, DataLoc, config);
        const int keyStart = readField(packet, headerLoc + 8, KeyStart, config);
        const QByteArray key = config.cipherKey.toLatin1();
        const QByteArray xorKey = config.xorKey.toLatin1();
        CryptoPP::byte block[8] = {'M', 'E', 'S', 'S', 'A', 'G', 'E', 0};
        CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption enc(
            reinterpret_cast<const CryptoPP::byte *>(key.data()), key.size());
        enc.ProcessData(block, block, sizeof block);
        writeField(packet, headerLoc, DataSize, 8, config);
        // The XOR key is walked backwards and wraps from index 0 to its last character: a start of
        // 2 in a key of five gives 2, 1, 0, 4, 3, 2, 1, 0.
        int k = keyStart;
        for (int i = 0; i < 8; ++i) {
            packet[dataLoc + i] = char(block[i] ^ quint8(xorKey[k]));
            k = k == 0 ? int(xorKey.size()) - 1 : k - 1;
        }
        return packet;
    }
    case Corrupt::Oversize:
    case Corrupt::Undersize: {
        QByteArray prefix = packet.left(PREFIX_SIZE);
        writeField(prefix, 5, FullSize, kind == Corrupt::Oversize ? MAX_SIZE + 1 : PREFIX_SIZE, config);
        return prefix;
    }
    }
    return std::nullopt;
}

// Bytes of an incomplete packet stay buffered until append() completes them. The flag is set to
// true but never cleared here, so the caller must start it at false.
std::optional<QByteArray> Reader::next(bool *droppedPrefix)
{
    while (_buffer.size() >= PREFIX_SIZE) {
        const int size = readField(_buffer, 5, FullSize, _config);
        if (size <= PREFIX_SIZE || size > MAX_SIZE) {
            _buffer.remove(0, PREFIX_SIZE);
            if (droppedPrefix)
                *droppedPrefix = true;
            // The next 13 bytes are tried as a prefix at once, so several bad ones may go in a
            // single call.
            continue;
        }
        if (_buffer.size() < size)
            return std::nullopt;
        QByteArray packet = _buffer.left(size);
        _buffer.remove(0, size);
        return packet;
    }
    return std::nullopt;
}

} // namespace CtiPacket
