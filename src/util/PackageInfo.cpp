/*
 * Walks a tagged binary package to find one build record and keeps the time stamp inside it, and
 * can also write a minimal package of the same layout. Reading skips the fixed header and a
 * variable-size frame, then steps from record to record by their lengths until the build record or
 * the end of the bytes. The result stays unset when the data is short or lacks the record, and
 * compDate then shows a fixed text. The writer and the reader must agree on the field offsets, so
 * change them together.
 */
#include "util/PackageInfo.h"

#include <QLocale>
#include <QtEndian>

#include <limits>

namespace {
// Reads little-endian values; every read is checked against the end of the bytes.
struct Reader {
    // Held by reference, so the bytes must outlive the reader.
    const QByteArray &b;
    qsizetype pos = 0;
    // The read methods advance without checking, so call this first for the full number of bytes
    // about to be read.
    bool has(qsizetype n) const { return n >= 0 && pos <= b.size() && b.size() - pos >= n; }
    quint8 u8() { return quint8(b[pos++]); }
    quint16 u16()
    {
        const quint16 v = qFromLittleEndian<quint16>(b.constData() + pos);
        pos += 2;
        return v;
    }
    quint32 u32()
    {
        const quint32 v = qFromLittleEndian<quint32>(b.constData() + pos);
        pos += 4;
        return v;
    }
};
} // namespace

PackageInfo::PackageInfo(const QByteArray &packageBytes)
{
    readSerialNumber(packageBytes);
}

void PackageInfo::readSerialNumber(const QByteArray &bytes)
{
    // Cleared first so that a failed second read does not leave the earlier date behind.
    _compTime.reset();
    Reader r{bytes};
    r.pos = 8;
    if (!r.has(1))
        return;
    const int nbits = quint8(bytes[r.pos]) >> 3;
    // The frame takes 5 bits plus four fields of nbits each, rounded up to whole bytes, followed
    // by 4 bytes of rate and count. With nbits 0 that is 1 + 4, so records start at byte 13; with
    // nbits 15 the frame alone takes 9 bytes.
    r.pos += (5 + 4 * nbits + 7) / 8 + 4;
    while (r.has(2)) {
        const quint16 head = r.u16();
        // The upper ten bits are the record code and the lower six its length; 63 means that the
        // real length follows in 32 bits.
        const int code = head >> 6;
        qint64 length = head & 63;
        if (length == 63) {
            if (!r.has(4))
                return;
            length = r.u32();
        }
        if (!r.has(length))
            return;
        if (code == RECORD_BUILD_INFO) {
            if (length < BUILD_INFO_LENGTH)
                return;
            // The stamp lies behind 18 bytes of other fields (4 + 4 + 1 + 1 + 4 + 4). The two
            // length checks above guarantee its 8 bytes.
            Reader body{bytes, r.pos + 18};
            const quint64 low = body.u32();
            const quint64 high = body.u32();
            const quint64 ms = low + (high << 32);
            // A larger value would turn negative in the signed cast.
            if (ms > quint64(std::numeric_limits<qint64>::max()))
                return;
            _compTime = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
            return;
        }
        r.pos += length;
    }
}

QString PackageInfo::compDate() const
{
    if (!_compTime)
        return QString::fromLatin1(NO_BUILD_DATE);
    return QLocale::c().toString(_compTime->toLocalTime(), QStringLiteral("ddd MMM d yyyy hh:mm:ss"));
}

QByteArray PackageInfo::makePackage(quint64 timestampMs)
{
    QByteArray out;
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    out.append("ZDX", 3);
    out.append(char(1));
    put32(0);            // total length, patched below
    out.append(char(0)); // a frame of zero-width fields: one byte
    put32(0);            // frame rate and count
    // The length 26 is below 63, so it fits in the short form.
    put16(quint16((RECORD_BUILD_INFO << 6) | BUILD_INFO_LENGTH));
    put32(0);            // Id
    put32(0);            // Edition
    out.append(char(1)); // Major
    out.append(char(0)); // Minor
    put32(0);            // BuildL
    put32(0);            // BuildH
    put32(quint32(timestampMs & 0xffffffffu));
    put32(quint32(timestampMs >> 32));
    put16(0); // end record
    // The size is known only now; it overwrites the four zero bytes at offset 4, and comes to 43.
    qToLittleEndian(quint32(out.size()), out.data() + 4);
    return out;
}

QByteArray PackageInfo::thisBuild()
{
    // The compiler's own stamp, in the build machine's local time.
    const QString stamp = QString::fromLatin1(__DATE__ " " __TIME__).simplified();
    QDateTime t = QLocale::c().toDateTime(stamp, QStringLiteral("MMM d yyyy hh:mm:ss"));
    // An empty package yields no build date when read.
    if (!t.isValid())
        return {};
    return makePackage(quint64(t.toMSecsSinceEpoch()));
}
