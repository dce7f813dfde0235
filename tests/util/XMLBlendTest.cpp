#include "util/XMLBlend.h"

#include <gtest/gtest.h>

#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

namespace {

// Vectors made with an independent Blowfish implementation (a 4-byte key repeated to 16 bytes schedules the
// same as the 4 bytes alone).
const QString kKey = QStringLiteral("QUJDRA"); // "ABCD"
const QString kPlain = QString::fromUtf8("<data>\n  <x>\xc3\xa9</x>\n</data>");
const QString kCipher = QStringLiteral("gM5Hq3X9NLSyBHuBB/gJsEjxMItAQQ+iPg8JAX0bp24=");

TEST(XMLBlendTest, SixCharacterKeyDecodesToFourBytes)
{
    EXPECT_EQ(XMLBlend::keyBytes(kKey), QByteArray("ABCD"));
    EXPECT_EQ(XMLBlend::keyBytes(QStringLiteral("AAAAAA")).size(), 4);
}

TEST(XMLBlendTest, MatchesIndependentVectors)
{
    EXPECT_EQ(XMLBlend::encrypt(kPlain, kKey).value_or("none"), kCipher);
    EXPECT_EQ(XMLBlend::decrypt(kCipher, kKey).value_or("none"), kPlain);
    // The empty text is one whole block of padding.
    EXPECT_EQ(XMLBlend::encrypt(QString(), kKey).value_or("none"), QStringLiteral("FAi45enKlaE="));
    EXPECT_EQ(XMLBlend::decrypt(QStringLiteral("FAi45enKlaE="), kKey).value_or("none"), QString());
}

TEST(XMLBlendTest, FailuresGiveNone)
{
    const std::pair<const char *, QString> cases[] = {
        {"wrong key", QStringLiteral("QkJDRA")},
        {"empty key", QString()},
        {"key too short", QStringLiteral("QUI")},
    };
    for (const auto &[why, key] : cases) {
        SCOPED_TRACE(why);
        EXPECT_FALSE(XMLBlend::decrypt(kCipher, key).has_value());
    }
    EXPECT_FALSE(XMLBlend::encrypt(kPlain, QString()).has_value());
    EXPECT_FALSE(XMLBlend::decrypt(QStringLiteral("not base64 at all!"), kKey).has_value());
    EXPECT_FALSE(XMLBlend::decrypt(QStringLiteral("QUJD"), kKey).has_value()); // 3 bytes: no whole block
    EXPECT_FALSE(XMLBlend::decrypt(QString(), kKey).has_value());
    EXPECT_FALSE(XMLBlend::decrypt(QStringLiteral("<data></data>"), kKey).has_value());
}

TEST(XMLBlendTest, RoundTripsLongTextWithoutLineBreaks)
{
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("line %1 \xe2\x82\xac\n").arg(i);
    const auto cipher = XMLBlend::encrypt(text, kKey);
    ASSERT_TRUE(cipher);
    EXPECT_FALSE(cipher->contains('\n'));
    EXPECT_EQ(XMLBlend::decrypt(*cipher, kKey).value_or("none"), text);
}

TEST(XMLBlendTest, LongInputsMatchAPlainSingleCipherPass)
{
    // Large enough to be split across threads; the result must equal one pass of the plain cipher.
    QString text;
    for (int i = 0; text.size() < 700 * 1024; ++i)
        text += QStringLiteral("<log callID=\"%1\" contact=\"\xc3\xa9\"/>\n").arg(i);
    const QByteArray key = XMLBlend::keyBytes(kKey);
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(
        reinterpret_cast<const CryptoPP::byte *>(key.data()), size_t(key.size()));
    std::string expected;
    CryptoPP::StringSource(
        text.toUtf8().toStdString(), true,
        new CryptoPP::StreamTransformationFilter(mode, new CryptoPP::StringSink(expected)));
    const auto cipher = XMLBlend::encrypt(text, kKey);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(QByteArray::fromBase64(cipher->toLatin1()), QByteArray::fromStdString(expected));
    EXPECT_EQ(XMLBlend::decrypt(*cipher, kKey).value_or("none"), text);
}

} // namespace
