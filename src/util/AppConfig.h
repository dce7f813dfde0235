#pragma once
// The configuration file (INI): server address, the scrambler's keys and tables, web addresses and
// the settings key. No value has a built-in default; a bad file is refused with one line naming the key.

#include <QString>

#include <array>
#include <optional>

struct AppConfig {
    QString host;
    int port = 0;
    QString cipherKey;                 // 56 characters: the Blowfish key of the packet scrambler
    QString xorKey;                    // 73 characters: the XOR key of the packet scrambler
    std::array<int, 6> keyOffsets{};   // per header field, where the mask byte stands (0..3)
    std::array<int, 6> fillerOffsets{}; // per header field, where the filler byte stands (0..3)
    QString webBase;                   // web-service base URL, ending in "/"
    QString logUrl;
    QString callerAudioUrl;
    QString probeUrl;
    QString lockKey;                   // 6 Base64 characters: the settings file key
    // The built-in about record (optional; empty when absent): the maker's web address, support number,
    // support e-mail and rights line.
    QString aboutUrl;
    QString aboutSupport;
    QString aboutEmail;
    QString aboutCopyright;

    static constexpr int CIPHER_KEY_LENGTH = 56;
    static constexpr int XOR_KEY_LENGTH = 73;
    static constexpr int LOCK_KEY_LENGTH = 6;

    // Reads and checks FILE. On failure returns nothing and sets error to one line naming the key.
    static std::optional<AppConfig> load(const QString &file, QString *error);
    // Writes the configuration to FILE (used by the test peer to hand both sides the same keys).
    bool save(const QString &file) const;
    // Fresh random keys and offset tables; the web addresses all under httpRoot ("http://127.0.0.1:8081").
    static AppConfig generate(const QString &host, int port, const QString &httpRoot);

    // The process-wide configuration, set once at start.
    static const AppConfig &current();
    static void setCurrent(const AppConfig &config);
};
