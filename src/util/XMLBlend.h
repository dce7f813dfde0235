#pragma once
// The cipher of the settings file: Blowfish ECB with PKCS#5 padding under a Base64 key text, as Base64 text.

#include <QByteArray>
#include <QString>

#include <optional>

class XMLBlend {
public:
    XMLBlend() = delete;

    // The Blowfish key bytes of a key text: its Base64 decoding, trailing bits of a partial group dropped
    // (6 characters give 4 bytes). The same decoding serves both directions.
    static QByteArray keyBytes(const QString &key);

    // Base64 (no line breaks) of the enciphered UTF-8 bytes of text; none on any failure (such as a key that
    // decodes to fewer than 4 bytes).
    static std::optional<QString> encrypt(const QString &text, const QString &key = {});
    // The text of a Base64 cipher text; none on any failure: not Base64, not whole blocks, wrong key, bad
    // padding or bytes that are not UTF-8.
    static std::optional<QString> decrypt(const QString &cipherText, const QString &key = {});

    // The same over bytes: UTF-8 text in, Base64 out, and back (no text conversions of a long file).
    static std::optional<QByteArray> encryptBytes(QByteArray utf8, const QString &key);
    static std::optional<QString> decryptBytes(const QByteArray &base64, const QString &key);
};
