#include "util/XMLBlend.h"

#include <QStringDecoder>

#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

namespace {

std::optional<QByteArray> run(bool encipher, const QByteArray &input, const QByteArray &key)
{
    if (key.size() < int(CryptoPP::Blowfish::MIN_KEYLENGTH) ||
        key.size() > int(CryptoPP::Blowfish::MAX_KEYLENGTH))
        return std::nullopt;
    try {
        std::string out;
        const auto *keyData = reinterpret_cast<const CryptoPP::byte *>(key.constData());
        const auto *in = reinterpret_cast<const CryptoPP::byte *>(input.constData());
        if (encipher) {
            CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(keyData, size_t(key.size()));
            CryptoPP::StringSource(
                in, size_t(input.size()), true,
                new CryptoPP::StreamTransformationFilter(mode, new CryptoPP::StringSink(out),
                                                         CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING));
        } else {
            CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption mode(keyData, size_t(key.size()));
            CryptoPP::StringSource(
                in, size_t(input.size()), true,
                new CryptoPP::StreamTransformationFilter(mode, new CryptoPP::StringSink(out),
                                                         CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING));
        }
        return QByteArray(out.data(), qsizetype(out.size()));
    } catch (const CryptoPP::Exception &) {
        return std::nullopt;
    }
}

} // namespace

QByteArray XMLBlend::keyBytes(const QString &key)
{
    // Qt decodes an unpadded tail group too; the bits that make no whole byte are dropped.
    return QByteArray::fromBase64(key.toLatin1());
}

std::optional<QString> XMLBlend::encrypt(const QString &text, const QString &key)
{
    const auto out = run(true, text.toUtf8(), keyBytes(key));
    if (!out)
        return std::nullopt;
    return QString::fromLatin1(out->toBase64());
}

std::optional<QString> XMLBlend::decrypt(const QString &cipherText, const QString &key)
{
    const QByteArray latin = cipherText.trimmed().toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 8 != 0)
        return std::nullopt;
    const auto out = run(false, decoded.decoded, keyBytes(key));
    if (!out)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString result = utf8.decode(*out);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}
