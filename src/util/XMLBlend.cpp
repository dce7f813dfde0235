#include "util/XMLBlend.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <cryptopp/blowfish.h>
#include <cryptopp/modes.h>

namespace {

constexpr int kBlock = 8;

// Inputs above this are split across threads: ECB blocks are independent and a long call log makes a file of
// megabytes, read and written while the user waits.
constexpr qsizetype kParallelFrom = 256 * 1024;

void process(bool encipher, CryptoPP::byte *bytes, size_t size, const QByteArray &key)
{
    const auto *keyData = reinterpret_cast<const CryptoPP::byte *>(key.constData());
    if (encipher) {
        CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(keyData, size_t(key.size()));
        mode.ProcessData(bytes, bytes, size);
    } else {
        CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption mode(keyData, size_t(key.size()));
        mode.ProcessData(bytes, bytes, size);
    }
}

// Blowfish ECB over whole blocks, in place; false for a key of a length the cipher refuses or any failure.
bool run(bool encipher, QByteArray &data, const QByteArray &key)
{
    if (key.size() < int(CryptoPP::Blowfish::MIN_KEYLENGTH) ||
        key.size() > int(CryptoPP::Blowfish::MAX_KEYLENGTH) || data.size() % kBlock != 0)
        return false;
    auto *bytes = reinterpret_cast<CryptoPP::byte *>(data.data());
    std::atomic<bool> failed{false};
    // Nothing thrown leaves a part: a failure anywhere makes the whole run fail.
    const auto part = [&](qsizetype from, qsizetype to) {
        try {
            process(encipher, bytes + from, size_t(to - from), key);
        } catch (...) {
            failed = true;
        }
    };
    const qsizetype blocks = data.size() / kBlock;
    unsigned threads =
        data.size() < kParallelFrom ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    try {
        workers.reserve(threads); // no reallocation while threads run
    } catch (...) {
        threads = 1;
    }
    const qsizetype per = (blocks + threads - 1) / threads;
    for (unsigned i = 1; i < threads; ++i) {
        const qsizetype from = std::min(blocks, per * i) * kBlock;
        const qsizetype to = std::min(blocks, per * (i + 1)) * kBlock;
        if (from >= to)
            continue;
        try {
            workers.emplace_back(part, from, to);
        } catch (...) {
            part(from, to); // no thread to be had: this one does that part too
        }
    }
    part(0, std::min(blocks, per) * kBlock);
    for (auto &worker : workers)
        worker.join();
    return !failed;
}

// Base64 of the form our files have (groups of four, '=' only to pad the last) by table; none for any other
// form, which Qt's decoder then judges. Qt's decoder branches on every character, and a file of megabytes
// spent more time there than in the cipher.
std::optional<QByteArray> decodeCanonical(const QByteArray &text)
{
    static const auto table = [] {
        std::array<qint8, 256> t;
        t.fill(-1);
        const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[uchar(alphabet[i])] = qint8(i);
        return t;
    }();
    const qsizetype size = text.size();
    if (size == 0 || size % 4 != 0)
        return std::nullopt;
    const auto *in = reinterpret_cast<const uchar *>(text.constData());
    const int pad = in[size - 1] == '=' ? (in[size - 2] == '=' ? 2 : 1) : 0;
    QByteArray out(size / 4 * 3 - pad, Qt::Uninitialized);
    auto *o = reinterpret_cast<uchar *>(out.data());
    const qsizetype whole = pad ? size - 4 : size;
    int bad = 0;
    for (qsizetype i = 0; i < whole; i += 4) {
        const int a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]], d = table[in[i + 3]];
        bad |= a | b | c | d;
        const quint32 v = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
        o[0] = uchar(v >> 16);
        o[1] = uchar(v >> 8);
        o[2] = uchar(v);
        o += 3;
    }
    if (pad) {
        const int a = table[in[whole]], b = table[in[whole + 1]];
        const int c = pad == 1 ? table[in[whole + 2]] : 0;
        bad |= a | b | c;
        const quint32 v = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6);
        *o++ = uchar(v >> 16);
        if (pad == 1)
            *o = uchar(v >> 8);
    }
    if (bad < 0)
        return std::nullopt;
    return out;
}

} // namespace

QByteArray XMLBlend::keyBytes(const QString &key)
{
    // Qt decodes an unpadded tail group too; the bits that make no whole byte are dropped.
    return QByteArray::fromBase64(key.toLatin1());
}

std::optional<QByteArray> XMLBlend::encryptBytes(QByteArray data, const QString &key)
{
    // PKCS#5: always 1..8 bytes, each holding the count.
    const int pad = kBlock - int(data.size() % kBlock);
    data.append(pad, char(pad));
    if (!run(true, data, keyBytes(key)))
        return std::nullopt;
    return data.toBase64();
}

std::optional<QString> XMLBlend::decryptBytes(const QByteArray &base64, const QString &key)
{
    const QByteArray trimmed = base64.trimmed();
    QByteArray data;
    if (auto fast = decodeCanonical(trimmed)) {
        data = std::move(*fast);
    } else {
        auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        data = std::move(decoded.decoded);
    }
    if (data.isEmpty())
        return std::nullopt;
    if (!run(false, data, keyBytes(key)))
        return std::nullopt;
    const int pad = quint8(data.back());
    if (pad < 1 || pad > kBlock)
        return std::nullopt;
    for (qsizetype i = data.size() - pad; i < data.size(); ++i) {
        if (quint8(data[i]) != pad)
            return std::nullopt;
    }
    data.chop(pad);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString result = utf8.decode(data);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

std::optional<QString> XMLBlend::encrypt(const QString &text, const QString &key)
{
    const auto out = encryptBytes(text.toUtf8(), key);
    if (!out)
        return std::nullopt;
    return QString::fromLatin1(*out);
}

std::optional<QString> XMLBlend::decrypt(const QString &cipherText, const QString &key)
{
    return decryptBytes(cipherText.toLatin1(), key);
}
