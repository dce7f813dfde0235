/*
 * Checks XMLBlend's conversion between text and Base64 Blowfish cipher text with fixed vectors,
 * failing inputs, round trips and a comparison with Crypto++ used directly. The comparisons take
 * their key from keyBytes() and run one plain ECB pass, so whatever quicker way XMLBlend takes
 * must give the same result. Failure is an empty optional, which value_or("none") turns into a
 * readable mismatch.
 */
#include "util/XMLBlend.h"

#include <gtest/gtest.h>

#include <QList>

#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

namespace {

// Vectors made with an independent Blowfish implementation (a 4-byte key repeated to 16 bytes schedules the
// same as the 4 bytes alone).
const QString kKey = QStringLiteral("QUJDRA"); // "ABCD"
// This is 26 bytes in UTF-8, as the accented letter takes two. Padding fills it to 32, four blocks
// of 8, which makes the 44 Base64 characters of kCipher.
const QString kPlain = QString::fromUtf8("<data>\n  <x>\xc3\xa9</x>\n</data>");
const QString kCipher = QStringLiteral("gM5Hq3X9NLSyBHuBB/gJsEjxMItAQQ+iPg8JAX0bp24=");

TEST(XMLBlendTest, SixCharacterKeyDecodesToFourBytes)
{
    // Six Base64 characters carry 36 bits: four whole bytes and four bits left over. The key is
    // written without padding characters.
    EXPECT_EQ(XMLBlend::keyBytes(kKey), QByteArray("ABCD"));
    EXPECT_EQ(XMLBlend::keyBytes(QStringLiteral("AAAAAA")).size(), 4);
}

TEST(XMLBlendTest, MatchesIndependentVectors)
{
    EXPECT_EQ(XMLBlend::encrypt(kPlain, kKey).value_or("none"), kCipher);
    EXPECT_EQ(XMLBlend::decrypt(kCipher, kKey).value_or("none"), kPlain);
    // The empty text is one whole block of padding.
    EXPECT_EQ(XMLBlend::encrypt(QString(), kKey).value_or("none"), QStringLiteral("FAi45enKlaE="));
    // Decrypting to the empty text succeeds with an empty value, so callers must test the optional
    // and not the string.
    EXPECT_EQ(XMLBlend::decrypt(QStringLiteral("FAi45enKlaE="), kKey).value_or("none"), QString());
}

TEST(XMLBlendTest, FailuresGiveNone)
{
    // ECB carries no checksum, so a wrong key shows only in what comes out, such as padding that
    // does not add up. The short key decodes to two bytes, and Blowfish needs at least four.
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
    // Even the empty text encrypts to one block, so empty cipher text is never a valid result of
    // encryption.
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
    // The loop counts characters, not bytes; the UTF-8 form is longer still because of the
    // characters beyond ASCII.
    for (int i = 0; text.size() < 700 * 1024; ++i)
        text += QStringLiteral("<log callID=\"%1\" contact=\"\xc3\xa9\"/>\n").arg(i);
    const QByteArray key = XMLBlend::keyBytes(kKey);
    // ECB encrypts each 8-byte block on its own, which is why parts cut at block bounds can be
    // joined in order to equal a single pass.
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(
        reinterpret_cast<const CryptoPP::byte *>(key.data()), size_t(key.size()));
    std::string expected;
    // With true the source pumps all its data in the constructor, so expected is complete after
    // this statement. The filters own what is attached to them, and the last block is padded by
    // default.
    CryptoPP::StringSource(
        text.toUtf8().toStdString(), true,
        new CryptoPP::StreamTransformationFilter(mode, new CryptoPP::StringSink(expected)));
    const auto cipher = XMLBlend::encrypt(text, kKey);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(QByteArray::fromBase64(cipher->toLatin1()), QByteArray::fromStdString(expected));
    EXPECT_EQ(XMLBlend::decrypt(*cipher, kKey).value_or("none"), text);
}

TEST(XMLBlendTest, CipherTextFormsDecodeAsQtDecodesThem)
{
    // The file's own form is decoded by table; every other form must fare as Qt's decoder has it.
    const QByteArray canonical = kCipher.toLatin1();
    const QString plainTexts[] = {QString(), QStringLiteral("a"), QStringLiteral("abcdefg"), kPlain};
    // The canonical form ends in a single =, so chopped(1) removes all its padding. Putting an A
    // there instead makes 44 full characters, or 33 bytes, which is no whole number of blocks.
    QList<QByteArray> forms = {canonical,
                               canonical.chopped(1),                          // padding left off
                               canonical.chopped(1) + "A",                    // a last group without padding
                               " \n" + canonical + "\r\n",                    // blanks around
                               canonical.left(20) + "\n" + canonical.mid(20), // a break inside
                               canonical.left(20) + "=" + canonical.mid(21),  // padding inside
                               canonical.left(20) + "-" + canonical.mid(21),  // the URL alphabet
                               canonical.left(43) + "+=",                     // trailing bits set
                               "====",
                               "A===",
                               "AA=A"};
    for (const QString &plain : plainTexts) {
        const auto cipher = XMLBlend::encrypt(plain, kKey);
        ASSERT_TRUE(cipher);
        forms << cipher->toLatin1() << cipher->toLatin1().replace("=", "");
    }
    for (const QByteArray &form : forms) {
        SCOPED_TRACE(form.toStdString());
        // The reference: Qt's decoder, then the plain cipher.
        std::optional<QString> expected;
        // trimmed() takes blanks off the ends only. A break inside reaches the decoder, which
        // aborts on it here, whereas by default it would skip it.
        const auto decoded =
            QByteArray::fromBase64Encoding(form.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && !decoded.decoded.isEmpty() && decoded.decoded.size() % 8 == 0) {
            const QByteArray key = XMLBlend::keyBytes(kKey);
            CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption mode(
                reinterpret_cast<const CryptoPP::byte *>(key.data()), size_t(key.size()));
            std::string out;
            // The filter throws when the padding does not check out; expected then stays empty,
            // which is the result XMLBlend must match.
            try {
                CryptoPP::StringSource(
                    decoded.decoded.toStdString(), true,
                    new CryptoPP::StreamTransformationFilter(mode, new CryptoPP::StringSink(out)));
                expected = QString::fromUtf8(QByteArray::fromStdString(out));
            } catch (const CryptoPP::Exception &) {
            }
        }
        const auto actual = XMLBlend::decryptBytes(form, kKey);
        EXPECT_EQ(actual.has_value(), expected.has_value());
        // The contents are compared only when both sides have one, as reading an empty optional is
        // undefined.
        if (actual && expected) {
            EXPECT_EQ(*actual, *expected);
        }
    }
}

} // namespace
