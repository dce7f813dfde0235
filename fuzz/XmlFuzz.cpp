// XML documents from outside (web answers, the theme, settings): the record parser must neither crash nor
// recurse without bound, must refuse exactly what the XML reader refuses, and must give records made only
// of texts, records and lists.
#include "FuzzSupport.h"
#include "data/MainData.h"
#include "util/ParseUtil.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>

namespace {

bool wellFormedValue(const QVariant &value, int depth)
{
    if (depth > ParseUtil::XML_MAX_DEPTH + 2)
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap record = value.toMap();
        for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
            if (it.key().isEmpty() || it.key().contains(QLatin1Char('-')) || !wellFormedValue(*it, depth + 1))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        if (list.size() < 2)
            return false; // a list only ever holds a repeated name
        for (const QVariant &item : list) {
            if (item.typeId() == QMetaType::QVariantList || !wellFormedValue(item, depth + 1))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// The depth of the deepest element, or -1 when the reader refuses the document.
int readerDepth(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0, deepest = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            deepest = std::max(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return reader.hasError() ? -1 : deepest;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto record = ParseUtil::parseXMLDocument(bytes, &error);
    const int depth = readerDepth(bytes);
    if (record) {
        if (depth < 1 || depth > ParseUtil::XML_MAX_DEPTH + 1 || !wellFormedValue(*record, 0))
            std::abort();
    } else if (error.isEmpty() || (depth > 0 && depth <= ParseUtil::XML_MAX_DEPTH)) {
        std::abort(); // a well-formed, not too deep document was refused, or refused without a reason
    }

    // The text form of the same document (as the settings file is read) must parse the same way.
    const QString text = QString::fromUtf8(bytes);
    // Bytes are read by their declaration, byte-order mark or NUL pattern (UTF-16); a text is taken as it is.
    if (text.toUtf8() == bytes && !bytes.contains("encoding") && !bytes.contains('\0') &&
        !bytes.startsWith("\xEF\xBB\xBF")) {
        const auto fromText = ParseUtil::parseXMLDocument(text);
        if (fromText.has_value() != record.has_value() || (record && *fromText != *record))
            std::abort();
    }

    // Element by element, as callers reading a stream do.
    QXmlStreamReader reader(bytes);
    for (int steps = 0; !reader.atEnd() && steps < 64; ++steps) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            wellFormedValue(ParseUtil::_determineType(reader), 0);
    }
    MainData::LOG.clear();
    return 0;
}
