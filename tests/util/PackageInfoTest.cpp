// The build-date reader against hand-built package bytes.
#include "util/PackageInfo.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {
// The conversion fixes the byte order, so the packages are the same on any host.
void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
// A package whose frame field width is nbits, followed by the given records.
QByteArray package(int nbits, const QByteArray &records)
{
    // The explicit length is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    QByteArray b("FWS\x0a\0\0\0\0", 8);
    // Five bits hold the width and four fields of that width follow, rounded up to whole bytes: 15
    // gives 65 bits, so 9 bytes. The width itself sits in the top five bits of the first byte.
    const int frame = (5 + 4 * nbits + 7) / 8;
    QByteArray rect(frame, '\0');
    rect[0] = char(nbits << 3);
    b += rect;
    b += QByteArray(4, '\x01');
    return b + records;
}
QByteArray record(int code, const QByteArray &body, bool longForm = false)
{
    QByteArray b;
    // The head keeps the length in its low six bits, and 63 there announces a separate 32-bit
    // length. A body of 63 bytes or more therefore cannot use the short form.
    if (longForm || body.size() >= 63) {
        put16(b, quint16((code << 6) | 63));
        put32(b, quint32(body.size()));
    } else {
        put16(b, quint16((code << 6) | body.size()));
    }
    return b + body;
}
// A long-form record head that claims more bytes than follow.
QByteArray longHead(int code, quint32 length)
{
    QByteArray b;
    put16(b, quint16((code << 6) | 63));
    put32(b, length);
    return b;
}
// The 64-bit time follows 18 filler bytes, low half first, for 26 bytes in all; a smaller size
// cuts into the high half.
QByteArray buildInfo(quint32 low, quint32 high, int size = 26)
{
    QByteArray b(18, '\x07');
    put32(b, low);
    put32(b, high);
    b.resize(size, '\0');
    return b;
}
} // namespace

TEST(PackageInfo, FindsTheBuildRecordAfterOtherRecords)
{
    const QByteArray bytes =
        package(15, record(9, "abc") + record(77, QByteArray(100, 'x')) + record(41, buildInfo(0, 1), true));
    PackageInfo info(bytes);
    ASSERT_TRUE(info.buildTime().has_value());
    EXPECT_EQ(info.buildTime()->toMSecsSinceEpoch(), qint64(1) << 32); // about 49.7 days after the epoch
    EXPECT_NE(info.compDate(), QString::fromLatin1(PackageInfo::NO_BUILD_DATE));
}

TEST(PackageInfo, NoBuildDateCases)
{
    // In the long-length row 1000 bytes are claimed but only 28 follow, so the valid build record
    // behind that head must not be found.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", QByteArray(8, '\0')},
        {"no build record", package(3, record(9, "abc") + record(0, QByteArray()))},
        {"record runs past the end", package(3, record(41, buildInfo(5, 0)).chopped(3))},
        {"long length past the end", package(3, longHead(12, 1000) + record(41, buildInfo(5, 0)))},
        {"build record too short", package(3, record(41, buildInfo(5, 0, 25)))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PackageInfo info(c.bytes);
        EXPECT_FALSE(info.buildTime().has_value());
        EXPECT_EQ(info.compDate(), QStringLiteral("N/A for Web Version"));
    }
}

TEST(PackageInfo, ThisBuildCarriesItsCompileTime)
{
    PackageInfo info(PackageInfo::thisBuild());
    ASSERT_TRUE(info.buildTime().has_value());
    EXPECT_GT(info.buildTime()->date().year(), 2020);
    EXPECT_LE(*info.buildTime(), QDateTime::currentDateTimeUtc().addDays(1));

    // This value needs more than 32 bits, so a lost or swapped half would show.
    const quint64 ms = 1766712948000ull;
    EXPECT_EQ(PackageInfo(PackageInfo::makePackage(ms)).buildTime()->toMSecsSinceEpoch(), qint64(ms));
}
