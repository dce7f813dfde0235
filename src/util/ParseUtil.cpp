/*
 * Turns incoming data into name-to-value records along two separate paths. Bar-separated messages
 * go through parse, which picks a field list by the leading type word and lets parseType pair
 * names with values by position. XML goes through parseDocument and the recursive readElement,
 * which gathers attributes, child values and text so that parseXML and _determineType can choose
 * what to return. The message path relies on the shared PARSE_FORMATS table, so initialize has to
 * run before parse; the XML path needs no setup.
 */
#include "util/ParseUtil.h"

#include "data/MainData.h"

#include <QStringList>
#include <QXmlStreamReader>

QHash<QString, QString> ParseUtil::PARSE_FORMATS;

void ParseUtil::initialize()
{
    // Assigning the whole table makes a repeated call harmless. LOGIN and LOGIN1 share one field
    // list.
    PARSE_FORMATS = {
        {PACKET_BEAT, FORMAT_BEAT},
        {PACKET_CALLEND, FORMAT_CALLEND},
        {PACKET_CALLENDSTATUS, FORMAT_CALLENDSTATUS},
        {PACKET_CALLSTART, FORMAT_CALLSTART},
        {PACKET_EXIT, FORMAT_EXIT},
        {PACKET_FAXEND, FORMAT_FAXEND},
        {PACKET_FAXSTART, FORMAT_FAXSTART},
        {PACKET_FAXOUTSTART, FORMAT_FAXOUTSTART},
        {PACKET_FORCE_UPDATE, FORMAT_FORCE_UPDATE},
        {PACKET_LOGIN, FORMAT_LOGIN},
        {PACKET_LOGIN1, FORMAT_LOGIN},
        {PACKET_LOGOUT, FORMAT_LOGOUT},
        {PACKET_MAKECALLRESULT, FORMAT_MAKECALLRESULT},
        {PACKET_MEETMESTART, FORMAT_MEETMESTART},
        {PACKET_MESSAGE, FORMAT_MESSAGE},
        {PACKET_OUTBOUNDSTART, FORMAT_OUTBOUNDSTART},
        {PACKET_SEND, FORMAT_SEND},
        {PACKET_STATUS, FORMAT_STATUS},
        {PACKET_UPDATE, FORMAT_UPDATE},
    };
}

QVariantMap ParseUtil::parse(const QString &text)
{
    QString body = text;
    // One bar is dropped at each end, so "|BEAT|5|x|" is read as "BEAT|5|x". Without this the type
    // would be the empty text before the first bar.
    if (body.startsWith(QLatin1Char('|')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char('|')))
        body.chop(1);
    MainData::addLog(QStringLiteral("<<<<<< RECIEVING: ") + body);

    const QString type = body.section(QLatin1Char('|'), 0, 0);
    const auto format = PARSE_FORMATS.constFind(type);
    // Before initialize the table is empty, so known types also end up in this branch.
    if (type.isEmpty() || format == PARSE_FORMATS.constEnd())
        return QVariantMap{{QStringLiteral("data"), body}};
    return parseType(body, *format);
}

namespace {

// A bracketed list becomes one field with its items joined by "-"; everything from the next bracket after it
// is dropped. An opening bracket without its closing one before the next "[" leaves the text as it is.
QString convertBrackets(const QString &text)
{
    if (!text.contains(QLatin1Char('[')) || !text.contains(QLatin1Char(']')))
        return text;
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
    const qsizetype nextOpen = text.indexOf(QLatin1Char('['), open + 1);
    // Close is searched for after the opening bracket, so it is also missing when the only "]"
    // comes before the "[".
    if (close < 0 || (nextOpen >= 0 && nextOpen < close))
        return text;
    QString inner = text.mid(open + 1, close - open - 1);
    // Bars inside the list would otherwise count as field separators and shift every later value:
    // "STATUS|[a|b]|x" becomes "STATUS|a-b|x".
    inner.replace(QLatin1Char('|'), QLatin1Char('-'));
    const qsizetype tailStart = close + 1;
    qsizetype tailEnd = text.size();
    for (QChar bracket : {QLatin1Char(']'), QLatin1Char('[')}) {
        // The tail ends at whichever bracket comes first, so "A|[b|c]|d|[e]" gives "A|b-c|d|".
        const qsizetype at = text.indexOf(bracket, tailStart);
        if (at >= 0 && at < tailEnd)
            tailEnd = at;
    }
    return text.left(open) + inner + text.mid(tailStart, tailEnd - tailStart);
}

} // namespace

QVariantMap ParseUtil::parseType(const QString &text, const QString &fieldList)
{
    const QStringList values = convertBrackets(text).split(QLatin1Char('|'));
    const QStringList names = fieldList.split(QLatin1Char('|'));
    QVariantMap record;
    // The loop runs over the names, so values beyond the last name are ignored, and an empty name
    // skips its position without shifting the others.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        record.insert(names[i], i < values.size() ? values[i] : QString());
    }
    return record;
}

// ---- XML side ----

namespace {

struct ElementValue {
    QVariantMap attributes;
    QVariantMap children;
    QString text;
    bool hasChildElements = false;
    bool hasChildNodes = false;
};

// The first value under a name is stored plain, the second turns it into a list of both, and later
// ones are appended. Callers pass texts or maps, never lists, so a list found here was made by
// this function.
void store(QVariantMap &record, const QString &name, const QVariant &value)
{
    auto it = record.find(name);
    if (it == record.end()) {
        record.insert(name, value);
    } else if (it->typeId() == QMetaType::QVariantList) {
        // Appended in place: copying the list out and back would make long lists quadratic.
        static_cast<QVariantList *>(it->data())->append(value);
    } else {
        *it = QVariantList{*it, value};
    }
}

// Reads the element the reader stands on, up to and including its end tag.
ElementValue readElement(QXmlStreamReader &reader, int depth)
{
    ElementValue out;
    if (!reader.isStartElement())
        return out;
    for (const QXmlStreamAttribute &a : reader.attributes())
        out.attributes.insert(ParseUtil::_removeDash(a.qualifiedName().toString()), a.value().toString());
    // The top element has depth 0, so depth 256 is still read and 257 refused. Raising the error
    // puts the reader at its end, which stops the loops of the enclosing calls too.
    if (depth > ParseUtil::XML_MAX_DEPTH) {
        reader.raiseError(QStringLiteral("elements nested too deeply"));
        return out;
    }

    // Consecutive character tokens form one text node; comments and instructions split nodes.
    QStringList textNodes;
    QString node;
    auto flush = [&] {
        // Each node is trimmed by itself and blank ones are dropped, so the indentation between
        // child elements does not count as text.
        const QString trimmed = node.trimmed();
        if (!trimmed.isEmpty())
            textNodes.append(trimmed);
        node.clear();
    };
    bool attributesStored = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            flush();
            out.hasChildElements = true;
            if (!attributesStored) {
                // Attributes come first, so one sharing a name with a child element heads its list.
                out.children = out.attributes;
                attributesStored = true;
            }
            const QString name = ParseUtil::_removeDash(reader.qualifiedName().toString());
            // The call consumes the child's end tag, so an end tag seen by this loop belongs to
            // this element.
            const ElementValue child = readElement(reader, depth + 1);
            QVariant value;
            // Child elements win over attributes and attributes over text: <a x="1">t</a> is
            // stored as the record {x: "1"} and its text is left out. _determineType follows the
            // same order.
            if (child.hasChildElements) {
                value = child.children;
            } else if (!child.attributes.isEmpty()) {
                value = child.attributes;
            } else {
                value = child.text;
            }
            store(out.children, name, value);
        } else if (token == QXmlStreamReader::Characters) {
            node += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        } else if (token == QXmlStreamReader::Invalid) {
            break;
        } else {
            flush();
        }
    }
    flush();
    // Joined without a separator, so "a" and "b" split by a comment give "ab".
    out.text = textNodes.join(QString());
    out.hasChildNodes = out.hasChildElements || !textNodes.isEmpty();
    // With text but no child elements the loop never copied the attributes, so it is done here.
    if (out.hasChildNodes && !attributesStored)
        out.children = out.attributes;
    return out;
}

} // namespace

QVariantMap ParseUtil::parseXML(QXmlStreamReader &reader)
{
    const ElementValue v = readElement(reader, 0);
    // An element with neither text nor child elements gives an empty record, even if it has
    // attributes. Text itself is not part of the record.
    return v.hasChildNodes ? v.children : QVariantMap();
}

QVariant ParseUtil::_determineType(QXmlStreamReader &reader)
{
    const ElementValue v = readElement(reader, 0);
    if (v.hasChildElements)
        return v.children;
    if (!v.attributes.isEmpty())
        return v.attributes;
    return v.text;
}

namespace {

template <typename Source> std::optional<QVariantMap> parseDocument(const Source &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    std::optional<QVariantMap> record;
    // Reading goes on after the top element has been closed, so that malformed content behind it
    // is noticed.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (record) {
                // The reader refuses a second top-level element itself; this keeps the rule local.
                reader.raiseError(QStringLiteral("more than one top-level element"));
                break;
            }
            record = ParseUtil::parseXML(reader);
        }
    }
    // An error found late discards a record that was already built, so callers do not get partial
    // data.
    if (reader.hasError() || !record) {
        if (error)
            *error = reader.hasError()
                         ? QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString())
                         : QStringLiteral("no top-level element");
        return std::nullopt;
    }
    return record;
}

} // namespace

std::optional<QVariantMap> ParseUtil::parseXMLDocument(const QByteArray &xml, QString *error)
{
    // With bytes, the XML reader works out the encoding itself; the QString overload passes text
    // that is already decoded.
    return parseDocument(xml, error);
}

std::optional<QVariantMap> ParseUtil::parseXMLDocument(const QString &xml, QString *error)
{
    return parseDocument(xml, error);
}

QString ParseUtil::_removeDash(const QString &name)
{
    QString out = name;
    // Applied to element and attribute names alike, so "call-id" is looked up as "call_id".
    return out.replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString ParseUtil::_removeUnderscore(const QString &name)
{
    QString out = name;
    // Restores a name only if it had no underscore before: "a_b-c" becomes "a_b_c" and then
    // "a-b-c".
    return out.replace(QLatin1Char('_'), QLatin1Char('-'));
}
