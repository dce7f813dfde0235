#pragma once
// The packet scrambler of the call-control link: one message text <-> one packet of bytes
// (Blowfish-ECB/PKCS#5, an XOR key walked backwards, and the payload hidden among filler bytes).

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>

struct AppConfig;

class Blender {
public:
    Blender() = delete;

    static constexpr int VERSION = 0xDD02;
    static constexpr int INIT_READ_SIZE = 13;
    static inline const QString BYTE_ENCODING = QStringLiteral("iso-8859-1");
    static constexpr int CHOP16_SIZE = 4;
    static constexpr int PKT_VERSION = 0;
    static constexpr int PKT_FULL_SIZE = 1;
    static constexpr int PKT_HDR_LOC = 2;
    static constexpr int HDR_DATA_SIZE = 3;
    static constexpr int HDR_DATA_LOC = 4;
    static constexpr int HDR_KEY_START = 5;

    // The packet of TEXT (ISO-8859-1; a character outside it is sent as "?"). Nothing while the scrambler
    // has no valid keys.
    static std::optional<QByteArray> blend(const QString &text);
    // The text of one packet, or nothing when it does not unscramble.
    static std::optional<QString> unblend(const QByteArray &packet);
    static std::optional<QString> unblend(const char *packet, qsizetype size);

    static std::optional<QByteArray> blendBytes(const QByteArray &bytes);
    // The deciphered payload. Nothing for a packet whose header points outside it, whose payload size is
    // not a positive multiple of the block size, whose key start is outside the XOR key, or whose padding
    // is wrong.
    static std::optional<QByteArray> unblendBytes(const QByteArray &packet);
    static std::optional<QByteArray> unblendBytes(const char *packet, qsizetype size);

    // The total packet size T from the prefix, or -1 for a buffer of 13 bytes or less.
    static int extractSize(const QByteArray &bytes);
    static int extractSize(const char *bytes, qsizetype size);

    // Forgets the keys so that the next packet takes them from AppConfig::current() again
    // (the configuration was replaced).
    static void reloadConfig();
    // Keys and offset tables taken from CONFIG instead of the current configuration.
    static void configure(const AppConfig &config);
    // The keys and tables are usable.
    static bool isReady();

private:
    struct Statics;
    static Statics *initStatics();
    static std::unique_ptr<Statics> makeStatics(const AppConfig &config);
    static int getRandomInt(int n);
    static void __chop16(char *packet, int pos, int field, int value);
    static int __unchop16(const char *packet, int pos, int field);
    static void __crushData(const QByteArray &cipherText, char *packet, int dataLoc, int keyStart);
    static void __uncrushData(const char *packet, int dataLoc, int size, int keyStart, char *out);
    static void __junkRange(char *packet, int from, int to);

    static std::unique_ptr<Statics> s_statics;
};
