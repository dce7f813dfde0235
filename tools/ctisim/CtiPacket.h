#pragma once
// The server's own view of the packet header: reading and rewriting single fields, the stream reader
// that cuts packets out of the bytes received, and deliberately broken packets for tests.

#include "util/AppConfig.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace CtiPacket {

constexpr int PREFIX_SIZE = 13;
constexpr int MAX_SIZE = 16384;
enum Field { Version = 0, FullSize = 1, HeaderLoc = 2, DataSize = 3, DataLoc = 4, KeyStart = 5 };

// A 16-bit header field of number FIELD in the four bytes at POS (the caller checks the bounds).
int readField(const QByteArray &packet, int pos, int field, const AppConfig &config);
void writeField(QByteArray &packet, int pos, int field, int value, const AppConfig &config);

enum class Corrupt {
    BadLength,  // a whole packet whose payload size is not a multiple of the block size
    BadPadding, // a whole packet whose payload deciphers to invalid padding
    Oversize,   // a lone 13-byte prefix announcing 16,385 bytes
    Undersize,  // a lone 13-byte prefix announcing 13 bytes
};
std::optional<Corrupt> corruptFromName(const QString &name);
// Bytes of a broken packet of the given kind; nothing when the keys are unusable.
std::optional<QByteArray> corrupt(Corrupt kind, const AppConfig &config);

// Cuts whole packets out of a byte stream. Sizes outside 14..16,384 drop the 13 prefix bytes.
class Reader {
public:
    explicit Reader(const AppConfig &config) : _config(config) {}
    void append(const QByteArray &bytes) { _buffer += bytes; }
    // The next whole packet, or nothing while incomplete. droppedPrefix is set when a bad size was skipped.
    std::optional<QByteArray> next(bool *droppedPrefix = nullptr);
    qsizetype pending() const { return _buffer.size(); }

private:
    AppConfig _config;
    QByteArray _buffer;
};

} // namespace CtiPacket
