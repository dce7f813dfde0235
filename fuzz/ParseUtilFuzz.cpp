// Server messages and XML documents from outside: neither parser may crash, hang or give a malformed record.
#include "data/MainData.h"
#include "util/ParseUtil.h"

#include <cstdint>
#include <cstdlib>

// Feeds each input to both parsers: as Latin-1 text to parse(), whose map is checked, and as raw
// bytes to parseXMLDocument(), which only has to return.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ParseUtil::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVariantMap record = ParseUtil::parse(QString::fromLatin1(bytes));
    if (record.contains(QStringLiteral("type"))) {
        const QString format =
            ParseUtil::PARSE_FORMATS.value(record.value(QStringLiteral("type")).toString());
        // An unknown type gives an empty format, which still splits into one field, so a record
        // holding only "type" would pass the size comparison alone.
        if (format.isEmpty() || record.size() != format.split(QLatin1Char('|')).size())
            std::abort();
    } else if (record.size() != 1 || !record.contains(QStringLiteral("data"))) {
        std::abort();
    }
    ParseUtil::parseXMLDocument(bytes);
    MainData::LOG.clear();
    return 0;
}
