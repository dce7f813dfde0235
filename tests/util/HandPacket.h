#pragma once
// An encoder and decoder of the scrambled packet format written apart from Blender, so that tests
// check Blender against a second reading of the format rather than against itself. The cipher layer
// calls Crypto++ directly; the framing, masks and XOR walk are done here by hand.

#include "util/AppConfig.h"

#include <QByteArray>
#include <QString>

#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <array>
#include <optional>
#include <string>

namespace hand {

// Every random draw of one packet, fixed by the test.
struct Draws {
    int a = 0; // H = 13 + a
    int b = 0; // D = H + 12 + b
    int keyStart = 0;
    std::array<quint8, 6> masks{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    std::array<quint8, 6> fieldFillers{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};
    quint8 junk = 0x5A; // byte 0 and every filler range
};

// The header as it stands in a packet; the tests write wrong values into it on purpose.
struct Header {
    int version = 0xDD02;
    int total = 0;
    int hdrLoc = 0;
    int dataSize = 0;
    int dataLoc = 0;
    int keyStart = 0;
};

inline QByteArray keyBytes(const QString &text)
{
    return text.toLatin1();
}

inline QByteArray blowfishEncrypt(const AppConfig &config, const QByteArray &plain, bool pad = true)
{
    const QByteArray key = keyBytes(config.cipherKey);
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption enc(
        reinterpret_cast<const CryptoPP::byte *>(key.constData()), key.size());
    std::string out;
    CryptoPP::StreamTransformationFilter filter(enc, new CryptoPP::StringSink(out),
                                                pad ? CryptoPP::StreamTransformationFilter::PKCS_PADDING
                                                    : CryptoPP::StreamTransformationFilter::NO_PADDING);
    filter.Put(reinterpret_cast<const CryptoPP::byte *>(plain.constData()), plain.size());
    filter.MessageEnd();
    return QByteArray(out.data(), qsizetype(out.size()));
}

inline std::optional<QByteArray> blowfishDecrypt(const AppConfig &config, const QByteArray &cipherText)
{
    const QByteArray key = keyBytes(config.cipherKey);
    try {
        CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption dec(
            reinterpret_cast<const CryptoPP::byte *>(key.constData()), key.size());
        std::string out;
        CryptoPP::StreamTransformationFilter filter(dec, new CryptoPP::StringSink(out),
                                                    CryptoPP::StreamTransformationFilter::PKCS_PADDING);
        filter.Put(reinterpret_cast<const CryptoPP::byte *>(cipherText.constData()), cipherText.size());
        filter.MessageEnd();
        return QByteArray(out.data(), qsizetype(out.size()));
    } catch (const CryptoPP::Exception &) {
        return std::nullopt;
    }
}

// Writes the 16-bit VALUE of FIELD at POS: mask byte, filler byte, then high and low byte under the mask.
inline void writeField(const AppConfig &config, QByteArray &packet, int pos, int field, int value,
                       quint8 mask, quint8 filler)
{
    const int keyAt = config.keyOffsets[field];
    const int fillAt = config.fillerOffsets[field];
    int valuePositions[2];
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (i != keyAt && i != fillAt)
            valuePositions[n++] = i;
    packet[pos + keyAt] = char(mask);
    packet[pos + fillAt] = char(filler);
    packet[pos + valuePositions[0]] = char(mask ^ quint8(value >> 8));
    packet[pos + valuePositions[1]] = char(mask ^ quint8(value));
}

inline int readField(const AppConfig &config, const QByteArray &packet, int pos, int field)
{
    const int keyAt = config.keyOffsets[field];
    const int fillAt = config.fillerOffsets[field];
    const quint8 mask = quint8(packet[pos + keyAt]);
    int value = 0;
    for (int i = 0; i < 4; ++i)
        if (i != keyAt && i != fillAt)
            value = (value << 8) | (quint8(packet[pos + i]) ^ mask);
    return value;
}

// XOR with the key walked downwards from START, wrapping from 0 to the last key byte.
inline QByteArray xorWalk(const AppConfig &config, const QByteArray &data, int start)
{
    const QByteArray key = keyBytes(config.xorKey);
    QByteArray out(data.size(), '\0');
    for (qsizetype i = 0; i < data.size(); ++i) {
        const qsizetype k = ((start - i) % key.size() + key.size()) % key.size();
        out[i] = char(data[i] ^ key[k]);
    }
    return out;
}

// A packet of SIZE bytes carrying header H and the already enciphered PAYLOAD at H.dataLoc. Positions
// outside SIZE are simply not written, so a header may point anywhere.
inline QByteArray buildRaw(const AppConfig &config, const Header &h, const QByteArray &cipherText, int size,
                           const Draws &d = {})
{
    QByteArray p(size, char(d.junk));
    auto field = [&](int pos, int f, int v) {
        if (pos >= 0 && pos + 4 <= size)
            writeField(config, p, pos, f, v, d.masks[f], d.fieldFillers[f]);
    };
    field(1, 0, h.version);
    field(5, 1, h.total);
    field(9, 2, h.hdrLoc);
    field(h.hdrLoc, 3, h.dataSize);
    field(h.hdrLoc + 4, 4, h.dataLoc);
    field(h.hdrLoc + 8, 5, h.keyStart);
    const QByteArray crushed = xorWalk(config, cipherText, h.keyStart);
    for (qsizetype i = 0; i < crushed.size() && h.dataLoc + i < size; ++i)
        p[h.dataLoc + i] = crushed[i];
    return p;
}

// The packet of PLAIN with the given draws, laid out as the server lays it out.
inline QByteArray blend(const AppConfig &config, const QByteArray &plain, const Draws &d)
{
    const QByteArray cipherText = blowfishEncrypt(config, plain);
    Header h;
    h.hdrLoc = 13 + d.a;
    h.dataLoc = h.hdrLoc + 12 + d.b;
    h.dataSize = int(cipherText.size());
    h.total = h.dataLoc + h.dataSize + (8 - (h.dataLoc + h.dataSize) % 8);
    h.keyStart = d.keyStart;
    return buildRaw(config, h, cipherText, h.total, d);
}

inline Header readHeader(const AppConfig &config, const QByteArray &packet)
{
    Header h;
    h.version = readField(config, packet, 1, 0);
    h.total = readField(config, packet, 5, 1);
    h.hdrLoc = readField(config, packet, 9, 2);
    h.dataSize = readField(config, packet, h.hdrLoc, 3);
    h.dataLoc = readField(config, packet, h.hdrLoc + 4, 4);
    h.keyStart = readField(config, packet, h.hdrLoc + 8, 5);
    return h;
}

// The cipher text a well-formed packet carries (the XOR undone, still enciphered).
inline QByteArray cipherTextOf(const AppConfig &config, const QByteArray &packet)
{
    const Header h = readHeader(config, packet);
    return xorWalk(config, packet.mid(h.dataLoc, h.dataSize), h.keyStart);
}

inline std::optional<QByteArray> unblend(const AppConfig &config, const QByteArray &packet)
{
    return blowfishDecrypt(config, cipherTextOf(config, packet));
}

// A fixed key set, so that the hand-built vectors stay the same from run to run.
inline AppConfig fixedConfig()
{
    AppConfig c =
        AppConfig::generate(QStringLiteral("127.0.0.1"), 7399, QStringLiteral("http://127.0.0.1:1"));
    c.cipherKey = QStringLiteral("Qm7#vT2pL9xW4kR8nB1cY6hF3jD5sG0aZ-eU+iO*oP.tN/wM%bV&yX(r");
    c.xorKey = QStringLiteral("kP3@rT9!mW2$zQ7^xL5&cV8*bN1(jH4)gF6-dS0_aE+yU=iO?pR<tY>eW[qZ]uI{oA}sD|fGh");
    c.keyOffsets = {0, 3, 1, 2, 3, 0};
    c.fillerOffsets = {2, 1, 0, 3, 1, 2};
    return c;
}

} // namespace hand
